#pragma once
// The season-unlock end screen shows what the win opened: a card over its picture with the
// season's title, its open state and the rewards it holds.
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// Over the screen's picture: true when the box is that picture.
bool DrawSeasonUnlockCard(const InterfaceBox& picture, std::vector<render::Item2D>& items);

}  // namespace app
