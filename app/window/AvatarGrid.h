#pragma once
// The avatar chooser: its twelve faces on a solid panel of their own, headed by the player's
// name, and the chosen face's tick as a mark at its tile's corner, clear of the face.
#include <cstddef>
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// The chosen tile's mark to its tile's top right corner (boxes from `first` on).
void LayAvatarGrid(std::vector<InterfaceBox>& boxes, std::size_t first);

// Under the chooser's grid: its panel with the player's name across its head. True when the
// box is that grid.
bool DrawAvatarPanel(const InterfaceBox& b, std::vector<render::Item2D>& items);

// The chosen tile's tick: a white tick on a green disc. True when the box is that tick.
bool DrawAvatarTick(const InterfaceBox& b, std::vector<render::Item2D>& items);

}  // namespace app
