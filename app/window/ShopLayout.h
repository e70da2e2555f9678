#pragma once
#include <cstddef>
#include <vector>

#include "app/window/InterfaceLayout.h"

namespace app {

// The car shop's and the garage's rows, as the window lays them (boxes from `first` on):
// - the category chips: the game gives each chip one width, which cuts a long category's word;
//   each chip is as wide as its word at the label size, one height and one size along the row,
//   centred with the arrows either side of it;
// - the garage's strip of owned cars: no wider than the cars on it, about its middle;
// - the shop's column of cards: it ends at a card's foot (as many whole cards as fit above the
//   menu bar), so the last one in view is never cut mid-card.
void LayShopRows(std::vector<InterfaceBox>& boxes, std::size_t first, float height);

}  // namespace app
