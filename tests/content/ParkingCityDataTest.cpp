/*
 * Holds the career levels and the parking city against each other. Every test gets its own city,
 * checker and copy of the default levels, since some of them fill the world with parked cars. The
 * tests then ask whether starts, finishes and bays are on the mesh, free and joined by routes, and
 * whether generated levels find a bay at the right distance. The rest covers gates, pedestrians,
 * traffic directions and the obstacle car templates.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/CareerModeTemplates.h"
#include "content/CityBuilder.h"
#include "content/CityChecker.h"
#include "content/CityLayout.h"
#include "content/ObstacleCarTemplates.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/content/TrafficDirections.h"
#include "tests/support/GameFixture.h"

namespace {

using Controller = ParkLevelController;

std::string Where(const engine::Vector3& v) {
  std::string out = "(";
  out.append(std::to_string(v.x)).append(", ").append(std::to_string(v.z)).append(")");
  return out;
}

class ParkingCityDataTest : public ::testing::Test {
 protected:
  testing_support::GameFixture game;
  // Built before the checker below, which is made from the same world; members are initialised in
  // the order they are declared.
  content::City city = *content::BuildParkingCity(game.world());
  content::CityChecker check{game.world()};
  Controller::ParkSystem editor = content::DefaultParkSystem();

  // The parked cars of every editor level at once: the city keeps the last three builds'.
  void PlaceEditorObstacles() {
    for (const auto& category : editor.gameModeCategory) {
      for (const auto& level : category.modeRule.saveLevelDatas) {
        for (const auto& obstacle : level.obstacles) {
          // The template's name is the enum's name, so each obstacle name needs a template of
          // exactly that name under AICars.
          std::string path = "AICars/";
          path.append(engine::EnumName(obstacle.obstacleName));
          auto prefab = game.world().resources().LoadTemplate(path);
          // A fatal failure leaves only this helper. The calling test is marked as failed but goes
          // on with the cars placed so far.
          ASSERT_TRUE(prefab) << path;
          game.world().Instantiate(prefab, obstacle.ObstaclePosition,
                                   engine::Quaternion::Euler(obstacle.ObstacleRotation.x, obstacle.ObstacleRotation.y,
                                                             obstacle.ObstacleRotation.z));
        }
      }
    }
  }

  // The transforms still belong to the city, so the pointers are good only as long as it stands.
  std::vector<const engine::Transform*> TargetPoints() const {
    std::vector<const engine::Transform*> out;
    for (const engine::Transform* point : city.targetPoints->transform().Children()) out.push_back(point);
    return out;
  }
};

engine::Quaternion Rotation(const engine::Vector3& euler) { return engine::Quaternion::Euler(euler.x, euler.y, euler.z); }

TEST_F(ParkingCityDataTest, EveryEditorLevelStartsAndParksOnTheRoadsWithRoomForTheCar) {
  // Has to come before the checks: room for the car is measured among the parked cars of all
  // levels, not in empty streets.
  PlaceEditorObstacles();
  for (const auto& category : editor.gameModeCategory) {
    for (const auto& level : category.modeRule.saveLevelDatas) {
      const std::string name = category.GameModeName + " " + std::to_string(level.levelIndex);
      EXPECT_TRUE(check.OnNavMesh(level.StartPosition)) << name << " start " << Where(level.StartPosition);
      EXPECT_TRUE(check.CarBoxFree(level.StartPosition, Rotation(level.StartRotation))) << name << " start";
      // The route leads to the spot itself only when the mesh lies within half a metre of it.
      EXPECT_TRUE(check.OnNavMesh(level.FinishPosition, 0.5f)) << name << " finish " << Where(level.FinishPosition);
      EXPECT_TRUE(check.CarBoxFree(level.FinishPosition, Rotation(level.FinishRotation))) << name << " finish";
      EXPECT_TRUE(check.PathBetween(level.StartPosition, level.FinishPosition)) << name;
      for (const auto& obstacle : level.obstacles) {
        EXPECT_TRUE(check.OnNavMesh(obstacle.ObstaclePosition)) << name << " obstacle " << Where(obstacle.ObstaclePosition);
      }
    }
  }
}

TEST_F(ParkingCityDataTest, EveryTargetPointIsAFreeBayReachableFromEveryOtherAndFromTheEditorSpots) {
  PlaceEditorObstacles();
  const auto points = TargetPoints();
  ASSERT_GE(points.size(), 12u);
  const auto& career = editor.gameModeCategory[0].modeRule.saveLevelDatas;
  for (const engine::Transform* point : points) {
    const engine::Vector3 at = point->position();
    EXPECT_TRUE(check.OnNavMesh(at, 0.5f)) << Where(at);
    // Free of the scenery and of every editor level's parked cars.
    EXPECT_TRUE(check.CarBoxFree(at, point->rotation())) << Where(at);
    // Every ordered pair is tried, so both directions are tested: 12 points make 12 * 11 = 132
    // routes.
    for (const engine::Transform* other : points) {
      if (other == point) continue;
      EXPECT_TRUE(check.PathBetween(at, other->position())) << Where(at) << " " << Where(other->position());
    }
    for (const auto& level : career) EXPECT_TRUE(check.PathBetween(level.FinishPosition, at)) << Where(at);
  }
}

TEST_F(ParkingCityDataTest, EveryGeneratedLevelFindsATargetPointInItsRing) {
  // Level L is drawn between min(10 L, 200) and 100 L from the spot before it: the first
  // generated level from the last editor spot, every later one from a target point.
  const auto points = TargetPoints();
  auto ringHolds = [&](const engine::Vector3& from, int level) {
    // Level 5 looks between 50 and 500, level 20 between 200 and 2000. From there on the inner
    // edge stays at 200 while the outer one grows to 3000 at level 30.
    const float inner = std::min(10.0f * static_cast<float>(level), 200.0f);
    const float outer = 100.0f * static_cast<float>(level);
    for (const engine::Transform* point : points) {
      const float d = engine::Vector3::Distance(point->position(), from);
      // Both edges are excluded. A point measured from itself has distance 0 and so cannot serve
      // as its own next target.
      if (d > inner && d < outer) return true;
    }
    return false;
  };
  const auto& career = editor.gameModeCategory[0].modeRule.saveLevelDatas;
  // The first generated level takes the number after the editor's, counted from 0: ten editor
  // levels would make it 10, with a ring from 100 to 1000.
  const int first = static_cast<int>(career.size());
  EXPECT_TRUE(ringHolds(career.back().FinishPosition, first));
  // A later level may start from whichever point was drawn before, so each point has to work for
  // each level and not just on average.
  for (const engine::Transform* point : points) {
    for (int level = first + 1; level <= 30; ++level) {
      EXPECT_TRUE(ringHolds(point->position(), level)) << Where(point->position()) << " level " << level;
    }
  }
}

TEST_F(ParkingCityDataTest, GatesPedestriansBordersAndTrafficStandWhereTheRulesExpectThem) {
  ASSERT_GE(city.gates.size(), 2u);
  for (const auto& gate : city.gates) {
    // The barrier, the volume's sibling at index 1, never stops a car.
    const engine::GameObject& barrier = gate->transform().GetChild(1)->gameObject();
    EXPECT_EQ(barrier.GetComponent<physics::Collider>(), nullptr) << barrier.name;
    // Its volume spans the road it closes, the two-lane approach included, and reaches out along it.
    const auto* volume = gate->transform().GetChild(0)->gameObject().GetComponent<physics::BoxCollider>();
    ASSERT_NE(volume, nullptr);
    // The width runs along the gate's local x and the depth along its z, so the same numbers hold
    // for gates that face different ways.
    EXPECT_EQ(volume->size.x, 10) << Where(gate->transform().position());
    EXPECT_EQ(volume->size.z, 8) << Where(gate->transform().position());
  }
  EXPECT_EQ(city.borders.size(), 4u);
  ASSERT_GE(city.pedestrians->transform().childCount(), 10);
  for (const engine::Transform* person : city.pedestrians->transform().Children()) {
    // On a pavement: no lane within 2 m.
    EXPECT_FALSE(check.OnNavMesh(person->position(), 2)) << Where(person->position());
  }
  ASSERT_GE(city.trafficLights.size(), 4u);
  ASSERT_GE(city.trafficPaths->transform().childCount(), 4);
  for (const engine::Transform* path : city.trafficPaths->transform().Children()) {
    const auto& waypoints = path->Children();
    for (size_t i = 0; i < waypoints.size(); ++i) {
      // Paths are loops: the last waypoint leads back to the first.
      const engine::Vector3 from = waypoints[i]->position();
      const engine::Vector3 to = waypoints[(i + 1) % waypoints.size()]->position();
      EXPECT_TRUE(check.OnNavMesh(from)) << path->gameObject().name << " " << i;
      EXPECT_TRUE(check.PathBetween(from, to)) << path->gameObject().name << " " << i;
    }
  }
}

TEST_F(ParkingCityDataTest, TrafficKeepsOneWayOnEveryRoadAndOffTheFirstLevelsWayToItsSpot) {
  const auto layout = content::LoadCityLayout(content::kParkingCityLayout);
  ASSERT_TRUE(layout);
  const auto directions = traffic_directions::Directions(city, *layout);
  // Comparing with an empty list makes a failure print the cells where traffic meets.
  EXPECT_EQ(traffic_directions::HeadOnCells(directions), std::vector<std::string>{}) << "oncoming traffic";
  auto cellOf = [&](const engine::Vector3& at) { return traffic_directions::CellOf(*layout, at); };
  // The first level drives straight from its start to its spot: past its own lane, where the
  // traffic behind it waits, it crosses none.
  const auto& first = editor.gameModeCategory[0].modeRule.saveLevelDatas.front();
  const engine::Vector3 start = first.StartPosition, finish = first.FinishPosition;
  const float length = engine::Vector3::Distance(start, finish);
  // The first 10 m are skipped because the car stands in a lane that traffic uses. After that the
  // way is sampled every metre; on a way of 40 m, d = 10 is a quarter of it. A way shorter than 10
  // m gives no samples.
  for (float d = 10; d <= length; d += 1) {
    const engine::Vector3 at = start + (finish - start) * (d / length);
    EXPECT_EQ(directions.count(cellOf(at)), 0u) << "traffic across the first level's way at " << Where(at);
  }
}

TEST_F(ParkingCityDataTest, EveryObstacleTemplateIsAStaticBodyThatCountsAsAHit) {
  // Goes through every name of the enum, so a new obstacle name without a template fails here even
  // if no level uses it yet.
  for (const std::string_view name : EnumNames(Controller::ObstacleNames{})) {
    std::string path = "AICars/";
    path.append(name);
    auto prefab = game.world().resources().LoadTemplate(path);
    ASSERT_TRUE(prefab) << path;
    engine::GameObject* car = game.world().Instantiate(prefab, {0, 0, 0}, {});
    ASSERT_NE(car, nullptr);
    // Without a Rigidbody anywhere in the car its collider is static, so a bump does not push the
    // parked car away.
    EXPECT_EQ(car->GetComponentInChildren<physics::Rigidbody>(), nullptr) << path;
    const auto* box = car->GetComponentInChildren<physics::BoxCollider>();
    ASSERT_NE(box, nullptr) << path;
    EXPECT_FALSE(box->isTrigger) << path;
    // The tag is checked on the object with the collider and again on the root, which may be
    // different objects.
    EXPECT_EQ(box->gameObject().tag.find("NonObstacle"), std::string::npos) << path;
    EXPECT_EQ(car->tag.find("NonObstacle"), std::string::npos) << path;
    // All cars are created at the same place, so each is removed before the next one is made.
    game.world().Destroy(car);
  }
}

}  // namespace
