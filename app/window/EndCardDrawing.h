#pragma once
// The end screens' parts as a player reads them: the continue offer's question as its card's
// title over a countdown that shows its seconds, and the triple-reward video as one offer
// button: its headline over one line of what the video pays.
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// True when it drew the object's text (the caller then draws no text of it).
bool DrawEndCardPart(const InterfaceBox& b, const InterfaceLayout& layout, std::vector<render::Item2D>& items);

// A banner's ribbon that reaches a screen's card (an end screen's, at the window's right) moved
// clear of it by a gap.
void KeepRibbonsClearOfCards(InterfaceLayout& layout);

// While the continue offer counts down, its bar moved left by half the room its seconds take.
void CentreContinueCountdown(InterfaceLayout& layout);

}  // namespace app
