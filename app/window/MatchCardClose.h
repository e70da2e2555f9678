#pragma once
// The match's chat and player list cards are closed by their own round cross at their top
// right, as every card is: the cross does what the card's button beside the lights does a
// second time.
#include <optional>
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// The cross's disc of each match card shown (the chat's, the player list's).
std::vector<engine::Rect> MatchCardCloseDiscs(const InterfaceLayout& layout);
// Drawn with the card's box, over its top right corner.
void DrawMatchCardClose(const InterfaceBox& b, std::vector<render::Item2D>& items);
// A press at the window point on a cross closes its card: true when it did.
bool PressMatchCardClose(const InterfaceLayout& layout, float x, float y);

}  // namespace app
