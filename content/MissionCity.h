#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "content/CityBuilder.h"
#include "modes/ModeStoriesList.h"

namespace content {

// Named after scene 5, whose scenery it is.
inline constexpr std::string_view kMissionCityLayout = "ModeCity";
inline constexpr const char* kModeTaxiPeopleName = "ModeTaxiPeople";

// The mission city's scenery and its named places.
struct MissionCity {
  City city;
  // The start spot volumes by story, in ModeStoriesList order, the order of the city's
  // startSpots too; the Cargo spot lies straight ahead of the spawn pose. Each volume's parent
  // is its spot ("CityStartSpot<story>").
  std::array<engine::Ref<engine::GameObject>, 4> storySpots;
  // Where the waiting taxi passenger stands: on the pavement by the Taxi spot.
  engine::Ref<engine::GameObject> taxiPeople;
};

// The start spot volume of a story, or none.
engine::GameObject* StorySpot(const MissionCity& city, ModeStoriesList story);

// Builds the mission city into the scene that hosts the missions; nothing (logged) when its
// layout does not load.
std::optional<MissionCity> BuildMissionCity(engine::World& world);

}  // namespace content
