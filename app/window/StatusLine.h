#pragma once
// The online screens' network line ("PING = 67ms | NETWORK STATUS = CONNECTED | ONLINE PLAYER =
// 10715") as a row of small pills at the top right: each its label muted and its value in its
// state's colour, the ping and the network led by a dot of that colour, the players by a figure.
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// Drawn in the text's stead when the box is the room browser's or a lobby's network line: true.
bool DrawStatusLine(const InterfaceBox& b, std::vector<render::Item2D>& items);

}  // namespace app
