#pragma once
#include <cstddef>
#include <vector>

#include "app/window/InterfaceLayout.h"

namespace app {

// The car shop's row of actions under the car (PLAY, START ENGINE, CUSTOMIZE, BUY ...): the
// game sizes each button by its word at the design's small size, so long words spill or wrap.
// The window gives every button one height and the width its icon and word take at the
// label size, side by side about the row's middle. Boxes from `first` on are re-laid.
void LayActionRows(std::vector<InterfaceBox>& boxes, std::size_t first);

}  // namespace app
