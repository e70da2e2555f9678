#pragma once
// The season screen shows one season's card; the window sets the seasons beside it on either
// side, as a row of cards to browse with the arrows.
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// The shown season's card: true when it is one (its neighbours are drawn then, under it).
bool DrawSeasonRow(const InterfaceBox& card, std::vector<render::Item2D>& items);

// The row as a whole centred in the window: the shown card and its arrows moved aside by as
// much as the seasons drawn on one side outnumber those on the other (none before the first).
void CentreSeasonRow(InterfaceLayout& layout);

// A season's reward on its card: the figure with its thousands apart in its currency's colour,
// its coin after it. True when the object is one.
bool DrawSeasonReward(const InterfaceBox& b, std::vector<render::Item2D>& items);

}  // namespace app
