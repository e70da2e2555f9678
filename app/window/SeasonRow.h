#pragma once
// The season screen shows one season's card; the window sets the seasons beside it on either
// side, as a row of cards to browse with the arrows.
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// The shown season's card: true when it is one (its neighbours are drawn then, under it).
bool DrawSeasonRow(const InterfaceBox& card, std::vector<render::Item2D>& items);

// A season's reward on its card: the figure with its thousands apart in its currency's colour,
// its coin after it. True when the object is one.
bool DrawSeasonReward(const InterfaceBox& b, std::vector<render::Item2D>& items);

}  // namespace app
