#pragma once
// The parts panel's own drawing: the marks on its tiles (a price for a part on sale, a padlock
// and why for one that is only shown, a tick once owned) and the wheel colours as a group.
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Frame.h"

namespace app {

// Drawn by nothing: a padlock badge on a part that is on sale (its price says it all), and the
// list's owned count, which the ticks already show.
bool HiddenOnPartsPanel(const engine::GameObject& object);

// Under a part that is not sold for money, over its tile's foot, the words that say it is only
// shown. False when the box is no such part.
bool DrawPartReason(const InterfaceBox& tile, std::vector<render::Item2D>& items);

// The tile is the part the car has fitted (the default entry when none is).
bool IsFittedPart(const engine::GameObject& tile);

// A ring round the tile of the part the car has fitted (the default entry when none is). False
// when the box is no such tile.
bool DrawFittedPart(const InterfaceBox& tile, std::vector<render::Item2D>& items);

// The entry that takes the part off says so at its foot, its tick before the word while the
// car has no part of its kind fitted. False when the box is no such entry.
bool DrawStockPart(const InterfaceBox& tile, std::vector<render::Item2D>& items);

// Round the wheel colours: a panel with their title, the chosen colour ringed. False when the
// box is not their group.
bool DrawWheelColours(const InterfaceBox& group, const InterfaceLayout& layout, std::vector<render::Item2D>& items);

}  // namespace app
