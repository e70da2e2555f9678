#pragma once
// The daily calendar's day cards as the window lays them: a car day's render between its day
// and its figure (the figure and its word below it, the state mark at the card's foot), no
// figure on a day that pays nothing, today's claim pill across its card's width and today's
// card raised with what is on it.
#include <cstddef>
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// Boxes from `first` on are re-laid.
void LayDayCards(std::vector<InterfaceBox>& boxes, std::size_t first);

// Where a car day's render goes on its card.
engine::Rect DayCarSlot(const engine::Rect& card);

// A day that pays nothing: the words that say so on its card's body.
bool DrawQuietDay(const InterfaceBox& b, std::vector<render::Item2D>& items);

}  // namespace app
