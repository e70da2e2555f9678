#pragma once
// The mode cards' states as a player reads them: a locked mode's tip drawn as the button of the
// video that opens it, and the mission city's card, which shares the free drive's lock, showing
// that state under its picture as the other cards do.
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// True when it drew the object's text (the caller then draws no text of it).
bool DrawModeCardState(const InterfaceBox& b, std::vector<render::Item2D>& items);

// A mode card's words (its head, state and lines, not the tip drawn as a pill): card text at the
// body size, though the card is a button.
bool IsModeCardText(const engine::GameObject& object);

// Those words' one-line boxes given the height the body size needs, about their middles.
void FitModeCards(InterfaceLayout& layout);

// The row of cards on one opaque panel, drawn with the screen's own box (under the cards).
void DrawModeCardsPanel(const InterfaceBox& b, const InterfaceLayout& layout, std::vector<render::Item2D>& items);

}  // namespace app
