/*
 * Holds the mission record, which is plain numbers, against the city those missions are driven in.
 * The suite builds the city once and shares it; each test gets a new copy of the default stories
 * and walks their levels, asking the checker about mesh, room and route length. Distances are set
 * against each level's time limit, both for the player on the way to a finish and for chasers on
 * the way to the player. Further tests cover one-way traffic, the road ahead of placed cars, and
 * where spots, zones and pedestrians stand.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/CityChecker.h"
#include "content/MissionCity.h"
#include "content/ModeStoriesTemplates.h"
#include "modes/AIPoliceCarController.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "tests/content/TrafficDirections.h"
#include "tests/support/GameFixture.h"

namespace {

using K = ModeMissionList;

// Height is left out: the failure messages only need the place on the map.
std::string Where(const engine::Vector3& v) {
  std::string out = "(";
  out.append(std::to_string(v.x)).append(", ").append(std::to_string(v.z)).append(")");
  return out;
}

engine::Quaternion Rotation(const engine::Vector3& euler) { return engine::Quaternion::Euler(euler.x, euler.y, euler.z); }

// The time a level gives to reach its finish, or 0 when it has no finish or no limit.
float TimeToFinish(const ModeStoriesController::ModeMissions& m) {
  // Each kind of mission keeps its limit in a field of its own, so the kind decides which one is
  // read. A kind not listed gives 0, and the caller then checks only that the finish can be
  // reached.
  switch (m.modeMissionList) {
    case K::Duration: return m.MaxTime;
    case K::AverageSpeed: return m.ReachAverageSpeedTimer;
    case K::SpecialVehicleDelivery: return m.SpecialVehicleDeliveryNameMaxTime;
    case K::EnterRadar: return m.EnterRadarMaxTime;
    default: return 0;
  }
}

// Works by exclusion: a kind not named here counts as having a finish, so a new kind without one
// has to be added or its finish will be checked for a route.
bool HasFinish(K kind) {
  return kind != K::PoliceTracking && kind != K::ReachSpeed && kind != K::RunForTheSpecifiedTime &&
         kind != K::TimeToStaySpeed;
}

// One city for the whole suite: its mesh spans 1.25 km and takes a while to cut.
class MissionCityDataTest : public ::testing::Test {
 protected:
  // The order matters: the fixture owns the world, the city is built into that world, and the
  // checker is then made from it. TearDownTestSuite deletes them in reverse, so nothing outlives
  // the world it was made from.
  static void SetUpTestSuite() {
    game_ = new testing_support::GameFixture();
    city_ = new content::MissionCity(*content::BuildMissionCity(game_->world()));
    check_ = new content::CityChecker(game_->world());
  }
  static void TearDownTestSuite() {
    delete check_;
    delete city_;
    delete game_;
  }
  static testing_support::GameFixture* game_;
  static content::MissionCity* city_;
  static content::CityChecker* check_;
  // Bound anew for each test, after SetUpTestSuite has filled the pointers. Both are const because
  // all tests of the suite look at the same city, and a change made by one would reach the next.
  const content::CityChecker& check = *check_;
  const content::MissionCity& city = *city_;
  ModeStoriesController::ModeStories stories = content::DefaultModeStories();
};
testing_support::GameFixture* MissionCityDataTest::game_ = nullptr;
content::MissionCity* MissionCityDataTest::city_ = nullptr;
content::CityChecker* MissionCityDataTest::check_ = nullptr;

TEST_F(MissionCityDataTest, TrafficKeepsOneWayOnEveryRoad) {
  const auto layout = content::LoadCityLayout(content::kMissionCityLayout);
  ASSERT_TRUE(layout);
  const auto directions = traffic_directions::Directions(city.city, *layout);
  // An empty result would have no head-on cells either, so the test first asks for enough cells
  // with traffic to make the next check mean something.
  EXPECT_GT(directions.size(), 100u);
  // Comparing with an empty list, rather than asking for a size of 0, makes a failure print the
  // cells concerned.
  EXPECT_EQ(traffic_directions::HeadOnCells(directions), std::vector<std::string>{}) << "oncoming traffic";
}

TEST_F(MissionCityDataTest, EveryPoseOfTheMissionRecordStandsOnTheStreets) {
  for (const auto& story : stories.modeStoriesCategory) {
    for (const auto& level : story.modeRule.saveLevelDatas) {
      const std::string name = story.ModeStoryName + " " + std::to_string(level.levelIndex);
      // The 0.5 is how far the mesh may lie from the point, so a pose beside the road is not
      // accepted just because a street is somewhere near.
      EXPECT_TRUE(check.OnNavMesh(level.StartPosition, 0.5f)) << name << " start " << Where(level.StartPosition);
      EXPECT_TRUE(check.CarBoxFree(level.StartPosition, Rotation(level.StartRotation))) << name << " start";
      EXPECT_TRUE(check.OnNavMesh(level.FinishPosition, 0.5f)) << name << " finish " << Where(level.FinishPosition);
      const auto& m = level.modeMissions;
      // A level may use either list of cars or neither; both are held to the same rules, and an
      // empty list adds no checks. The route to the start matters because a chaser without one
      // could not get to the player.
      for (const auto* spawns : {&m.policeSpawner, &m.SpecialVehicleSpawner}) {
        for (const auto& car : *spawns) {
          EXPECT_TRUE(check.OnNavMesh(car.startPosition, 0.5f)) << name << " chaser " << Where(car.startPosition);
          EXPECT_TRUE(check.CarBoxFree(car.startPosition, Rotation(car.startRotation))) << name << " chaser";
          EXPECT_TRUE(check.PathBetween(car.startPosition, level.StartPosition)) << name << " chaser";
        }
      }
    }
  }
}

TEST_F(MissionCityDataTest, EveryFinishIsInReachAtFiftyFromWhereItsMissionIsDriven) {
  // 50 km/h is about 13.9 m/s, so a limit of 60 s allows a route of up to about 833 m.
  constexpr float kMetresPerSecond = 50.0f / 3.6f;
  for (size_t s = 0; s < stories.modeStoriesCategory.size(); ++s) {
    const auto& story = stories.modeStoriesCategory[s];
    // The index doubles as the enum value, so the stories have to be listed in the order of
    // ModeStoriesList.
    const engine::GameObject* spot = content::StorySpot(city, static_cast<ModeStoriesList>(s));
    ASSERT_NE(spot, nullptr) << story.ModeStoryName;
    const bool swapped = story.modeStoriesList == ModeStoriesList::Cargo || story.modeStoriesList == ModeStoriesList::Taxi;
    for (const auto& level : story.modeRule.saveLevelDatas) {
      const auto& m = level.modeMissions;
      if (!HasFinish(m.modeMissionList)) continue;
      const std::string name = story.ModeStoryName + " " + std::to_string(level.levelIndex);
      // A special or delivery car leaves from the level's start, the own car from the spot.
      const engine::Vector3 from = swapped || m.modeMissionList == K::SpecialVehicleDelivery
                                       ? level.StartPosition
                                       : spot->transform().position();
      const auto length = check.PathLength(from, level.FinishPosition);
      // A route is required even of a level without a limit; only the comparison with the time is
      // skipped for those.
      ASSERT_TRUE(length) << name;
      if (const float time = TimeToFinish(m); time > 0) {
        EXPECT_LE(*length, time * kMetresPerSecond) << name << " " << *length << " m in " << time << " s";
      }
    }
  }
}

// A car placed at a level's start drives off along its heading: the road goes on 5 to 12 m
// ahead of it, never into the city's edge wall.
TEST_F(MissionCityDataTest, TheRoadGoesOnAheadOfEveryPlacedStart) {
  const auto layout = content::LoadCityLayout(content::kMissionCityLayout);
  ASSERT_TRUE(layout);
  const auto road = [&](float x, float z) {
    // Rounding down before the cast matters west or south of the origin: a quotient of -0.1
    // becomes column -1, where a bare cast would give 0 and take the point for one inside the
    // grid.
    const char c = layout->At(static_cast<int>(std::floor((x - layout->originX) / layout->cellSize)),
                              static_cast<int>(std::floor((z - layout->originZ) / layout->cellSize)));
    // These signs are the ones counted as road here. A new kind of drivable cell has to be added,
    // or starts facing it will fail.
    return c == '.' || c == 'G' || c == 'L' || c == 'X' || c == 'Z' || c == 'C' || c == '@';
  };
  int placed = 0;
  for (const auto& story : stories.modeStoriesCategory) {
    for (const auto& level : story.modeRule.saveLevelDatas) {
      // In these levels the car is placed at the level's own start. In the others it sets off from
      // the story's spot, so StartRotation does not decide where it drives.
      const bool swapped = story.modeStoriesList == ModeStoriesList::Cargo ||
                           story.modeStoriesList == ModeStoriesList::Taxi ||
                           level.modeMissions.modeMissionList == K::SpecialVehicleDelivery;
      if (!swapped) continue;
      ++placed;
      // Forward is +z turned by the start's rotation. With a yaw of 90 it becomes +x, so a start
      // at x = 100 is tested at x = 105, 108 and 112.
      const engine::Vector3 ahead = Rotation(level.StartRotation) * engine::Vector3{0, 0, 1};
      for (const float metres : {5.0f, 8.0f, 12.0f}) {
        const engine::Vector3 at = level.StartPosition + ahead * metres;
        EXPECT_TRUE(road(at.x, at.z)) << story.ModeStoryName << " " << level.levelIndex << " start "
                                      << Where(level.StartPosition) << " heading " << level.StartRotation.y << ": "
                                      << metres << " m ahead";
      }
    }
  }
  // Counts levels, not the three distances tried for each, and fails if the filter above lets too
  // few through.
  EXPECT_GT(placed, 40);
}

// A police level fails only on a police contact with NotToCrash set: without it, waiting wins.
TEST_F(MissionCityDataTest, EveryPoliceLevelCanBeLostToThePolice) {
  int levels = 0;
  for (const auto& story : stories.modeStoriesCategory) {
    for (const auto& level : story.modeRule.saveLevelDatas) {
      if (level.modeMissions.modeMissionList != K::PoliceTracking) continue;
      ++levels;
      EXPECT_TRUE(level.modeMissions.NotToCrash) << story.ModeStoryName << " " << level.levelIndex;
    }
  }
  // An exact count, so adding or removing a police level means changing this number as well.
  EXPECT_EQ(levels, 6);
}

// Police and chasers drive the streets at their own speed; a car that stands still where its
// mission is driven from is reached well inside the level's time, or waiting would win.
TEST_F(MissionCityDataTest, EveryChaserReachesACarStandingWhereItsMissionStarts) {
  // Read from a default controller, so a change to the default speed is measured against the
  // levels at once.
  const float speed = AIPoliceCarController{}.movementSpeed;
  int chasers = 0;
  for (size_t s = 0; s < stories.modeStoriesCategory.size(); ++s) {
    const auto& story = stories.modeStoriesCategory[s];
    const engine::GameObject* spot = content::StorySpot(city, static_cast<ModeStoriesList>(s));
    ASSERT_NE(spot, nullptr) << story.ModeStoryName;
    const bool swapped = story.modeStoriesList == ModeStoriesList::Cargo || story.modeStoriesList == ModeStoriesList::Taxi;
    for (const auto& level : story.modeRule.saveLevelDatas) {
      const auto& m = level.modeMissions;
      const bool police = m.modeMissionList == K::PoliceTracking;
      if (!police && m.modeMissionList != K::RunForTheSpecifiedTime) continue;
      const float time = police ? m.PoliceTrackingTimer : m.ReachRunForTheSpecifiedTime;
      // The waiting place follows the same rule as the finish test: the level's start for Cargo
      // and Taxi, the story's spot for the rest.
      const engine::Vector3 waits = swapped ? level.StartPosition : spot->transform().position();
      const std::string name = story.ModeStoryName + " " + std::to_string(level.levelIndex);
      for (const auto& car : police ? m.policeSpawner : m.SpecialVehicleSpawner) {
        ++chasers;
        const auto length = check.PathLength(car.startPosition, waits);
        ASSERT_TRUE(length) << name;
        // The chaser may use three quarters of the time at most: with a limit of 60 s it has to
        // arrive within 45 s. This assumes full speed all the way, and the last quarter leaves
        // room for bends and slowing down.
        EXPECT_LE(*length / speed, time * 0.75f) << name << ": " << *length << " m to drive in " << time << " s";
      }
    }
  }
  EXPECT_GE(chasers, 7);
}

TEST_F(MissionCityDataTest, TheSpotsPassengerZonesAndCheckpointsStandWhereTheMissionsLookForThem) {
  const engine::Transform& spawn = city.city.spawnPoint->transform();
  EXPECT_TRUE(check.OnNavMesh(spawn.position()));
  // The Cargo spot straight ahead of the spawn, the drive there a straight line.
  const engine::Vector3 ahead = content::StorySpot(city, ModeStoriesList::Cargo)->transform().position() - spawn.position();
  const engine::Vector3 forward = spawn.rotation() * engine::Vector3{0, 0, 1};
  // The part of the way that lies along the spawn's heading. If forward is (1, 0) in x and z and
  // the spot is (30, 0.2) away, this gives 30, and the cross product below gives 0.2, the distance
  // off to the side.
  const float along = ahead.x * forward.x + ahead.z * forward.z;
  EXPECT_GT(along, 10);
  EXPECT_LT(std::fabs(ahead.x * forward.z - ahead.z * forward.x), 0.5f);
  const auto straight = check.PathLength(spawn.position(), spawn.position() + forward * along);
  ASSERT_TRUE(straight);
  // A route that had to go round something would be longer than the straight distance, so nearly
  // equal lengths show that nothing is in the way.
  EXPECT_NEAR(*straight, along, 0.5f);

  // Equal sizes are required first because the loop uses one index for both lists.
  ASSERT_EQ(city.city.startSpots.size(), city.storySpots.size());
  for (size_t s = 0; s < city.storySpots.size(); ++s) {
    const engine::GameObject* spot = content::StorySpot(city, static_cast<ModeStoriesList>(s));
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot, city.city.startSpots[s].get()) << "the city lists its spots in story order";
    EXPECT_TRUE(check.OnNavMesh(spot->transform().position(), 0.5f));
    // Switching the spot's own parent off takes nothing else with it.
    const engine::Transform& parent = *spot->transform().parent();
    EXPECT_EQ(parent.childCount(), 1);
    EXPECT_EQ(parent.gameObject().name, std::string("CityStartSpot") + std::string(engine::EnumName(static_cast<ModeStoriesList>(s))));
  }
  ASSERT_TRUE(city.taxiPeople);
  EXPECT_EQ(city.taxiPeople->name, content::kModeTaxiPeopleName);
  const engine::Vector3 people = city.taxiPeople->transform().position();
  EXPECT_LT(engine::Vector3::Distance(people, content::StorySpot(city, ModeStoriesList::Taxi)->transform().position()), 40);
  // The wider radius of 2 makes this stricter, not looser: no lane may come within 2 m of the
  // waiting passenger.
  EXPECT_FALSE(check.OnNavMesh(people, 2)) << "the passenger waits on the pavement";

  ASSERT_GE(city.city.zones.size(), 4u);
  for (const auto& zone : city.city.zones) {
    // Under a red lamp: it acts while the lamp is lit.
    EXPECT_EQ(zone->transform().parent()->gameObject().name, "CityLampRed");
    EXPECT_TRUE(check.OnNavMesh(zone->transform().position(), 0.5f));
  }
  ASSERT_GE(city.city.checkpoints.size(), 4u);
  for (const auto& checkpoint : city.city.checkpoints) EXPECT_TRUE(check.OnNavMesh(checkpoint->transform().position(), 0.5f));
  ASSERT_GE(city.city.pedestrians->transform().childCount(), 6);
  for (const engine::Transform* person : city.city.pedestrians->transform().Children()) {
    EXPECT_FALSE(check.OnNavMesh(person->position(), 2)) << Where(person->position());
  }
  EXPECT_EQ(city.city.borders.size(), 4u);
  ASSERT_GE(city.city.trafficPaths->transform().childCount(), 4);
  for (const engine::Transform* path : city.city.trafficPaths->transform().Children()) {
    const auto& waypoints = path->Children();
    for (size_t i = 0; i < waypoints.size(); ++i) {
      // The remainder closes the loop: of six waypoints, number 5 leads to number 0.
      EXPECT_TRUE(check.PathBetween(waypoints[i]->position(), waypoints[(i + 1) % waypoints.size()]->position()))
          << path->gameObject().name << " " << i;
    }
  }
}

}  // namespace
