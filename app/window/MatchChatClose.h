#pragma once
// The match's chat card is closed by its own round cross at its top right, as every card is:
// the cross does what the chat button beside the lights does a second time.
#include <optional>
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// The cross's disc while a match's chat card is shown; none otherwise.
std::optional<engine::Rect> MatchChatCloseDisc(const InterfaceLayout& layout);
// Drawn with the chat card's box, over its top right corner.
void DrawMatchChatClose(const InterfaceBox& b, std::vector<render::Item2D>& items);
// A press at the window point on the cross closes the card: true when it did.
bool PressMatchChatClose(const InterfaceLayout& layout, float x, float y);

}  // namespace app
