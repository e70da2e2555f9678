#pragma once
// The match's player list: a card round its rows under the list's title, not the game's tall
// panel that stands mostly empty with a few players in it.
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// The band for the list's title above its rows, in design pixels.
inline constexpr float kMatchPlayerListBand = 56;

// Drawn in the panel's stead when the box is a match's player list: true.
bool DrawMatchPlayerList(const InterfaceBox& b, const InterfaceLayout& layout, std::vector<render::Item2D>& items);

}  // namespace app
