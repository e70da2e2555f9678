#pragma once
// The mission under way as one card on the driving screen: its story, goal and rows on a solid
// panel with no chip behind each line, and the time row as a bar filling towards its limit.
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// The object lies in a shown mission panel's card.
bool InMissionCard(const engine::GameObject& object);
// The info row saying again the goal the card already shows under its title: not drawn.
bool RepeatsMissionGoal(const engine::GameObject& text);
// The mission panel's own picture drawn as the card; true when the object is that panel.
bool DrawMissionCard(const InterfaceBox& b, const InterfaceLayout& layout, std::vector<render::Item2D>& items);

// A time as the mission rows write it ("TARGET TIME: 2:30.000"): seconds, or below 0 when
// the text ends in none.
float RowSeconds(const std::string& row);

}  // namespace app
