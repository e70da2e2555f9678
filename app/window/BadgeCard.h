#pragma once
// A badge's card in the badges' grid: beside the picture and name the card holds, the window
// writes how far the badge is (n/m under its bar), its reward with the currency's coin, and a
// mark once it is completed or can be claimed.
#include <cstddef>
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// True when the box is a badge's card (its readouts are drawn then).
bool DrawBadgeCard(const InterfaceBox& b, std::vector<render::Item2D>& items);

// The chosen badge's detail: its reward as a figure with its coin over the rest of its text, and
// its progress in light letters on its bar. True when the box is one of those texts.
bool DrawBadgeDetail(const InterfaceBox& b, std::vector<render::Item2D>& items);

// The badges' boxes as the window lays them (from `first` on): a card's name and bar take the
// room right of its picture up to the card's edge, the bar thick enough to read when empty; the
// detail card's picture, name, text, bar and progress spread down the card's height.
void LayBadges(std::vector<InterfaceBox>& boxes, std::size_t first);

// A badge's progress bar, over its fill: a light edge, so an empty bar still reads as a bar.
// True when the box is one.
bool DrawBadgeBarEdge(const InterfaceBox& b, std::vector<render::Item2D>& items);

}  // namespace app
