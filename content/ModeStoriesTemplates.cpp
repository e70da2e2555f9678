#include "content/ModeStoriesTemplates.h"

#include <array>
#include <cmath>
#include <string>

#include "content/GameContent.h"

namespace content {
namespace {

using Stories = ModeStoriesController;
using K = ModeMissionList;

constexpr int kLevels = ModeStoriesController::kMaxLevelsInStory;

// The kind of every level, story by story; it has to match the level's goal line.
constexpr std::array<std::array<K, kLevels>, 4> kKinds = {{
    // Cargo
    {K::Duration, K::Duration, K::Duration, K::Duration, K::Duration, K::NotToCrash, K::Duration, K::Duration,
     K::Duration, K::Duration, K::NotToCrash, K::Duration, K::TrafficRules, K::Duration, K::NotToCrash, K::Duration,
     K::AverageSpeed, K::Duration, K::Duration, K::AverageSpeed},
    // Taxi
    {K::Duration, K::AverageSpeed, K::Duration, K::Duration, K::Duration, K::TrafficRules, K::AverageSpeed,
     K::Duration, K::Duration, K::Duration, K::Duration, K::Duration, K::Duration, K::Duration, K::Duration,
     K::PoliceTracking, K::Duration, K::Duration, K::Duration, K::Duration},
    // Cinema
    {K::ReachSpeed, K::SpecialVehicleDelivery, K::Duration, K::AverageSpeed, K::PoliceTracking, K::TimeToStaySpeed,
     K::Duration, K::Duration, K::Duration, K::Duration, K::EnterRadar, K::Duration, K::AverageSpeed,
     K::AverageSpeed, K::AverageSpeed, K::Duration, K::PoliceTracking, K::Duration, K::Duration, K::Duration},
    // Mafia
    {K::PoliceTracking, K::EnterRadar, K::AverageSpeed, K::Duration, K::Duration, K::PoliceTracking, K::Duration,
     K::Duration, K::Duration, K::Duration, K::RunForTheSpecifiedTime, K::Duration, K::Duration, K::PoliceTracking,
     K::Duration, K::Duration, K::Duration, K::Duration, K::Duration, K::Duration},
}};

constexpr std::array<const char*, 4> kStoryNames = {"Cargo", "Taxi", "Cinema", "Mafia"};

// Street corners of the mission city, on a 120 m block grid.
engine::Vector3 Corner(int column, int row) {
  return {static_cast<float>(column) * 120.0f - 600.0f, 0.0f, static_cast<float>(row) * 120.0f - 600.0f};
}

// Lined up on the street east of the start's corner, facing it. Starts lie on the columns
// 0 to 9, so the street runs on past the last car.
std::vector<Stories::PoliceSpawner> Chasers(const char* car, const engine::Vector3& near, int count) {
  std::vector<Stories::PoliceSpawner> out;
  for (int i = 0; i < count; ++i) {
    out.push_back({car, {near.x + 20.0f + 10.0f * static_cast<float>(i), 0.0f, near.z}, {0, 270, 0}});
  }
  return out;
}

// A finish a swapped-in car could not reach in the level's time at 50 km/h along the streets
// moves towards the start, a block at a time along the longer leg; so does a chaser's street
// corner that lies too far from where the car waits.
engine::Vector3 ReachableFinish(const engine::Vector3& start, engine::Vector3 finish, float time) {
  const float reach = time * 50.0f / 3.6f;
  while (std::fabs(finish.x - start.x) + std::fabs(finish.z - start.z) > reach) {
    float& leg = std::fabs(finish.x - start.x) >= std::fabs(finish.z - start.z) ? finish.x : finish.z;
    const float from = &leg == &finish.x ? start.x : start.z;
    leg += leg > from ? -120.0f : 120.0f;
  }
  return finish;
}

// A car placed nose to the city's edge (a corner street's end) would meet the wall at its
// first press of the gas: it turns about, to face up the street.
float AwayFromTheEdge(const engine::Vector3& start, float yawDegrees) {
  constexpr float kEdge = 600.0f, kLookAhead = 12.0f;
  const float yaw = yawDegrees * 3.14159265f / 180.0f;
  const engine::Vector3 nose = start + engine::Vector3{std::sin(yaw), 0.0f, std::cos(yaw)} * kLookAhead;
  if (std::fabs(nose.x) <= kEdge && std::fabs(nose.z) <= kEdge) return yawDegrees;
  return std::fmod(yawDegrees + 180.0f, 360.0f);
}

// A car placed with its back to the city's edge (a corner street's end) would be seen from
// over the wall, close and from above: it starts up the street ahead, where the chase view
// behind it has room.
engine::Vector3 RoomBehind(const engine::Vector3& start, float yawDegrees) {
  constexpr float kEdge = 600.0f, kLookBehind = 20.0f, kMoveUp = 30.0f;
  const float yaw = yawDegrees * 3.14159265f / 180.0f;
  const engine::Vector3 ahead{std::sin(yaw), 0.0f, std::cos(yaw)};
  const engine::Vector3 behind = start - ahead * kLookBehind;
  if (std::fabs(behind.x) <= kEdge && std::fabs(behind.z) <= kEdge) return start;
  engine::Vector3 moved = start + ahead * kMoveUp;
  // Kept on the street's line: a yaw of whole quarter turns gives no sideways drift.
  moved.x = std::round(moved.x);
  moved.z = std::round(moved.z);
  return moved;
}

Stories::SaveLevelDatas Level(int story, int level) {
  Stories::SaveLevelDatas data;
  data.levelIndex = level;
  const int column = (level * 3 + story * 2) % 10;
  const int row = (level * 7 + story * 5) % 10;
  data.StartPosition = Corner(column, row);
  data.StartRotation = {0.0f, static_cast<float>((level % 4) * 90), 0.0f};
  data.FinishPosition = Corner((column + 4 + level % 3) % 11, (row + 3 + story) % 11);
  data.FinishRotation = {0.0f, static_cast<float>(((level + 1) % 4) * 90), 0.0f};

  Stories::ModeMissions& m = data.modeMissions;
  m.modeMissionList = kKinds[story][level];
  // Later levels give a little less time.
  const float time = 150.0f - static_cast<float>(level) * 2.5f;
  // The Cargo and Taxi stories and a delivery drive a car placed at the start; the others
  // leave from their start spot by the city's centre, from where every corner is in reach.
  const bool timed = m.modeMissionList == K::Duration || m.modeMissionList == K::AverageSpeed ||
                     m.modeMissionList == K::SpecialVehicleDelivery || m.modeMissionList == K::EnterRadar;
  const bool placed = story == static_cast<int>(ModeStoriesList::Cargo) ||
                      story == static_cast<int>(ModeStoriesList::Taxi) ||
                      m.modeMissionList == K::SpecialVehicleDelivery;
  if (placed) {
    data.StartRotation.y = AwayFromTheEdge(data.StartPosition, data.StartRotation.y);
    data.StartPosition = RoomBehind(data.StartPosition, data.StartRotation.y);
  }
  if (timed && placed) data.FinishPosition = ReachableFinish(data.StartPosition, data.FinishPosition, time);
  // Chasers (at about 50 km/h) must reach a car that stands still where the mission is driven
  // from within two thirds of the level's time, or waiting would win: by the level's start in
  // a placed car, else by the start spots round the centre crossing.
  const auto chasersNear = [&](float seconds) {
    return placed ? data.StartPosition
                  : ReachableFinish(engine::Vector3{}, data.StartPosition, seconds * 2.0f / 3.0f);
  };
  switch (m.modeMissionList) {
    case K::Duration: m.MaxTime = time; break;
    case K::NotToCrash: m.NotToCrash = true; break;
    case K::AverageSpeed:
      m.ReachAverageSpeed = 40.0f + static_cast<float>(level);
      m.ReachAverageSpeedTimer = time;
      break;
    case K::TrafficRules: m.TrafficRules = true; break;
    case K::PoliceTracking:
      m.PoliceTracking = true;
      // Without it a police contact is never a loss: standing still would always win.
      m.NotToCrash = true;
      m.PoliceTrackingTimer = 60.0f + static_cast<float>(level) * 2.0f;
      m.PoliceTrackingMinDistance = 10.0f;
      m.PoliceTrackingMinSpeed = 60.0f;
      m.policeSpawner = Chasers("PoliceCar", chasersNear(m.PoliceTrackingTimer), 1 + level / 8);
      break;
    case K::ReachSpeed:
      m.ReachSpeed = 100.0f;
      m.ReachSpeedMaxTime = 30.0f;
      break;
    case K::SpecialVehicleDelivery:
      m.SpecialVehicleDeliveryName = VehicleID::ORVANTE_GRANDEZZA_1967;
      m.SpecialVehicleDeliveryNameMaxTime = time;
      break;
    case K::TimeToStaySpeed:
      m.ReachTimeToStay = 15.0f;
      m.TimeToStayTargetSpeed = 80.0f;
      m.TimeToStaySpeedMaxTime = 60.0f;
      break;
    case K::EnterRadar:
      m.EnterRadarTargetSpeed = 90.0f;
      m.EnterRadarMaxTime = time;
      break;
    case K::RunForTheSpecifiedTime:
      m.ReachRunForTheSpecifiedTime = 60.0f;
      m.RunForTheSpecifiedTimeMinSpeed = 60.0f;
      m.SpecialVehicleSpawner = Chasers("MafiaCar", chasersNear(m.ReachRunForTheSpecifiedTime), 2);
      break;
  }
  return data;
}

}  // namespace

ModeStoriesController::ModeStories DefaultModeStories() {
  Stories::ModeStories record;
  record.ModeStoriesName = "ModeStories";
  for (int s = 0; s < ModeStoriesController::kStoryCount; ++s) {
    Stories::ModeStoriesCategory story;
    story.ModeStoryName = kStoryNames[s];
    story.ModeActive = true;
    story.modeStoriesList = static_cast<ModeStoriesList>(s);
    story.CurrentModeLevelIndex = 0;
    for (int l = 0; l < kLevels; ++l) story.modeRule.saveLevelDatas.push_back(Level(s, l));
    record.modeStoriesCategory.push_back(std::move(story));
  }
  return record;
}

void RegisterModeStoriesTemplates(engine::ResourceStore& store) {
  store.RegisterTemplate(std::string(paths::ModeStoriesController), [](engine::GameObject& root) {
    auto& holder = root.AddComponent<ModeStoriesController>();
    holder.modeStories = DefaultModeStories();
    holder.PlacementsVersion = kModeStoriesPlacementsVersion;
  });
}

}  // namespace content
