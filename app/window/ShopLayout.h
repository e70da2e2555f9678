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
// - the shop's column of cards: it ends at a card's foot (as many whole cards as its box holds),
//   so the last one in view is never cut mid-card, and the row of actions under the car stands
//   below the column's panel;
// - the skins' chips as the shop's, their tiles on a strip as wide as they are, BUY beside it;
// - a card's or a tile's price and coin at the body size.
void LayShopRows(std::vector<InterfaceBox>& boxes, std::size_t first, float height);

}  // namespace app
