#pragma once
#include <cstddef>
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/engine/GameObject.h"

namespace app {

// The parts' categories sit on a vertical snapping scroller in the game; the window shows
// them as a row of chips across the scroller's box instead, every one in view and pressable,
// whatever the content's scroll and the elements' scale. Boxes from `first` on are re-laid.
void LayChipRows(std::vector<InterfaceBox>& boxes, std::size_t first);

// The object is the element of such a row that the game holds as the current one.
bool IsCurrentChip(const engine::GameObject& object);

}  // namespace app
