#pragma once
// Scrolling lists of tiles on a solid panel of their own, clipped inside it: the wrap editor's
// decals (with the panel's title, each tile with its price and the chosen one ringed), the
// parts' row, the shop's cars and the badges.
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// The panel under a list's tiles, when the box is such a list: true when it is.
bool DrawListPanel(const InterfaceBox& list, std::vector<render::Item2D>& items);

// The decal list's panel with its title, drawn when the box is the list's category tabs so
// that they stand on it: true when it is.
bool DrawDecalListPanel(const InterfaceBox& tabs, const InterfaceLayout& layout, std::vector<render::Item2D>& items);

// Over a decal's tile: its price with the currency's coin (none for a free one), and a ring
// round the one chosen; a ring round the category tab shown. True when the box is a decal's
// tile or tab.
bool DrawDecalTile(const InterfaceBox& tile, std::vector<render::Item2D>& items);

// The decal list's category tabs spread along its title band, each wide enough for its word.
void FitDecalTabs(InterfaceLayout& layout);

// The panel drawn round such a list of that box, in window pixels.
engine::Rect ListPanel(const InterfaceBox& list);

// The wrap screen's decal list is open.
bool DecalListShown();

// While the decal list is open its card's close button is the way back: the screen's own back
// button is not drawn.
bool HiddenByDecalList(const engine::GameObject& object);

}  // namespace app
