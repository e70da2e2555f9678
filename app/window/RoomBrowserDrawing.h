#pragma once
// The room browser's list as a table: its column heads over the rows, and a word on a card
// where the list has no rooms.
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// The browser's "ROOM" label drawn as the heads of the list's columns; true when it drew it.
bool DrawRoomListHeads(const InterfaceBox& b, std::vector<render::Item2D>& items);
// The filters on a panel at the left and the list's heads and rows on one in the middle, drawn
// with the browser's root before anything on it.
void DrawRoomBrowserPanels(const InterfaceBox& root, const InterfaceLayout& layout, std::vector<render::Item2D>& items);
// The browser's list, while it holds no room: a card saying so.
void DrawEmptyRoomList(const InterfaceBox& b, std::vector<render::Item2D>& items);

}  // namespace app
