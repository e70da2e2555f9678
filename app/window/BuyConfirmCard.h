#pragma once
#include <cstddef>
#include <vector>

#include "app/window/InterfaceLayout.h"

namespace app {

// The car shop's buy question: the game lays its question in a tall box and its two buttons
// far below and apart, which leaves an empty band across the card and two small pills at its
// corners. The window stacks it as one card sized to what it says: (the car's render and its
// price line above the title, drawn with the card) the title, the question in the lines it
// takes, then DECLINE and ACCEPT side by side as full-size pills. Boxes from `first` on are
// re-laid; presses follow, as every box keeps the game point it stands for.
void LayBuyConfirm(std::vector<InterfaceBox>& boxes, std::size_t first, float width, float height);

}  // namespace app
