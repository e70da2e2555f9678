/*
 * Builds the mission city from its layout, then finds each story's start spot among the built ones
 * by cell position and files its volume under the story's index. It renames the spots on the way
 * and adds an empty object where the taxi passenger waits. StorySpot reads the filed volumes by
 * story.
 */
#include "content/MissionCity.h"

#include <string>

#include "platform/engine/EnumName.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace content {
namespace {

// The layout's start spot cells by story, and the passenger's pavement cell by the Taxi spot.
constexpr std::array<CityLayout::Cell, 4> kStorySpotCells = {{{65, 59}, {59, 60}, {65, 65}, {59, 66}}};
// Three rows from the Taxi spot's cell, {59, 60}, in the same column.
constexpr CityLayout::Cell kTaxiPeopleCell{59, 57};
constexpr float kPavementTop = 0.15f;

}  // namespace

engine::GameObject* StorySpot(const MissionCity& city, ModeStoriesList story) {
  const int index = static_cast<int>(story);
  // Null has two causes: a value outside the four stories, or a story whose spot was not found.
  if (index < 0 || index >= static_cast<int>(city.storySpots.size())) return nullptr;
  return city.storySpots[static_cast<size_t>(index)].get();
}

std::optional<MissionCity> BuildMissionCity(engine::World& world) {
  const auto layout = LoadCityLayout(kMissionCityLayout);
  if (!layout) return std::nullopt;
  MissionCity out{BuildCity(world, *layout), {}, {}};
  for (size_t story = 0; story < kStorySpotCells.size(); ++story) {
    const engine::Vector3 at = CellCentre(*layout, kStorySpotCells[story].col, kStorySpotCells[story].row);
    for (const auto& volume : out.city.startSpots) {
      engine::GameObject& spot = volume->transform().parent()->gameObject();
      const engine::Vector3 p = spot.transform().position();
      // Compared exactly, with the height left out: a spot even slightly off the cell's centre is
      // not taken.
      if (p.x != at.x || p.z != at.z) continue;
      spot.name = "CityStartSpot";
      spot.name.append(engine::EnumName(static_cast<ModeStoriesList>(story)));
      out.storySpots[story] = volume;
    }
    // The build goes on with this slot empty, so users of storySpots have to expect null.
    if (!out.storySpots[story]) engine::Log::Error("MissionCity -> no start spot at its story's cell");
  }
  engine::GameObject& people = world.CreateObject(kModeTaxiPeopleName);
  engine::Vector3 at = CellCentre(*layout, kTaxiPeopleCell.col, kTaxiPeopleCell.row);
  at.y = kPavementTop;
  people.transform().localPosition = at;
  out.taxiPeople = &people;
  return out;
}

}  // namespace content
