/*
 * Checks how an EnvironmentalController fills its pool of traffic cars and puts them on waypoints,
 * and how a traffic light times its lamps. A pool or placement test builds a TrafficFixture, adds
 * its paths, calls Spawner and only then runs the game, so the component finds its paths and
 * settings in place. Some placement tests then switch cars off or write the spawner's timer by
 * hand to bring about one exact situation. The light test needs no spawner and runs in a bare
 * world.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/CityBuilder.h"
#include "content/TrafficTemplates.h"
#include "frame/VehicleCatalogue.h"
#include "frame/AppValueController.h"
#include "modes/CityManager.h"
#include "modes/CityModeManager.h"
#include "modes/EnvironmentalController.h"
#include "modes/TrafficCarTrigger.h"
#include "modes/TrafficLightsController.h"
#include "modes/TrafficWaypointController.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PoseMath.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/GameFixture.h"

namespace {

testing_support::DeviceSetup Memory(int mb) {
  testing_support::DeviceSetup setup;
  setup.memoryMB = mb;
  return setup;
}

// A spawner at the origin over paths written as lists of points.
struct TrafficFixture {
  // Declared first, so it is built before the constructor body uses its world. The two pointers
  // below refer to objects in that world and own nothing.
  testing_support::GameFixture game;
  engine::GameObject* paths = nullptr;
  EnvironmentalController* spawner = nullptr;

  // The default lies well above the 2000 MB limit, so tests that are not about memory get the full
  // pool.
  explicit TrafficFixture(int memoryMB = 6000) : game(Memory(memoryMB)) {
    paths = &game.world().CreateObject("TestPaths");
  }
  engine::World& world() { return game.world(); }
  // The order of the points is the order of the child waypoints, and so the order in which they
  // are driven.
  engine::GameObject& Path(const std::vector<engine::Vector3>& points) {
    engine::GameObject& path = world().CreateObject("Path", &paths->transform());
    for (const engine::Vector3& p : points) world().CreateObject("Waypoint", &path.transform()).transform().localPosition = p;
    return path;
  }
  // Must come before Loaded and Car, which read the spawner pointer without a check. With fewer
  // names than slots the names repeat in turn.
  EnvironmentalController& Spawner(int count, std::vector<std::string> names = content::TrafficCarNames()) {
    engine::GameObject& o = world().CreateObject("Spawner");
    spawner = &o.AddComponent<EnvironmentalController>();
    spawner->TargetPointsParentName = "TestPaths";
    spawner->ResourcesFolderName = content::kTrafficCarsFolder;
    spawner->prefabListNames = std::move(names);
    spawner->prefabCount = count;
    return *spawner;
  }
  // Counts filled slots, whether or not their cars are switched on.
  int Loaded() const {
    int n = 0;
    for (const auto& car : spawner->prefabLists) n += car ? 1 : 0;
    return n;
  }
  TrafficWaypointController& Car(int slot) { return *spawner->prefabLists[slot]->GetComponent<TrafficWaypointController>(); }
};

// The limit itself still counts as enough memory: 2000 MB keeps all 25 cars, while 1999 MB gives
// 25 / 2 = 12, rounded down.
TEST(TrafficPoolTest, LowMemoryHalvesThePoolAndShrinksTheZone) {
  struct Case {
    int memory, cars;
    float range;
  } const cases[] = {{1999, 12, 200}, {2000, 25, 250}};
  for (const Case c : cases) {
    TrafficFixture t(c.memory);
    t.Spawner(25);
    t.game.RunFor(1);
    EXPECT_EQ(t.Loaded(), c.cars) << c.memory << " MB";
    EXPECT_FLOAT_EQ(t.spawner->rangeArea, c.range) << c.memory << " MB";
  }
}

// A quarter of 25 rounded down is 6. Each half has its own scope, so the first game and its
// managers are gone before the second starts.
TEST(TrafficPoolTest, DriftQuartersThePoolInTheParkingCityAndEmptiesItInTheMissionCity) {
  {
    TrafficFixture t;
    t.world().CreateObject("CityManager").AddComponent<CityManager>().gameModeCategoryIndex = 1;
    t.Spawner(25);
    t.game.RunFor(1);
    EXPECT_EQ(t.Loaded(), 6);
  }
  {
    TrafficFixture t;
    t.world().CreateObject("AppValueController").AddComponent<AppValueController>().DriftModeActive = true;
    t.world().CreateObject("CityModeManager").AddComponent<CityModeManager>();
    t.Spawner(25);
    t.game.RunFor(1);
    EXPECT_EQ(t.Loaded(), 0);
  }
}

// Slots 0 and 2 take the first name, 1 and 3 the unknown one. The list keeps its four places, so
// slot numbers do not shift.
TEST(TrafficPoolTest, AMissingTemplateLeavesItsSlotEmpty) {
  TrafficFixture t;
  t.Path({{100, 0, 0}, {100, 0, 50}});
  t.Spawner(4, {"Traffic_Sedan_Red", "NoSuchCar"});
  t.game.RunFor(3);
  ASSERT_EQ(t.spawner->prefabLists.size(), 4u);
  EXPECT_TRUE(t.spawner->prefabLists[0]);
  EXPECT_FALSE(t.spawner->prefabLists[1]);
  EXPECT_TRUE(t.spawner->prefabLists[2]);
  EXPECT_FALSE(t.spawner->prefabLists[3]);
}

// In the first case the waypoint is 75 from the spawner and the other car stands at x = 105,
// exactly 30 away, which is accepted. The other two cases miss one limit by 0.1 each. The first
// waypoint is over 300 away, beyond the 250 zone, so it cannot be chosen instead.
TEST(TrafficPlacementTest, DistancesAtTheLimitsAreAcceptedAndTheLastWaypointLeadsToTheFirst) {
  struct Case {
    float fromSpawner, fromOther;
    bool placed;
  } const cases[] = {{75, 30, true}, {74.9f, 40, false}, {80, 29.9f, false}};
  for (const Case c : cases) {
    TrafficFixture t;
    // One candidate: the last waypoint of a path whose first lies out of the zone.
    t.Path({{c.fromSpawner, 0, 300}, {c.fromSpawner, 0, 0}});
    EnvironmentalController& s = t.Spawner(2, {"Traffic_Sedan_Red"});
    t.game.RunFor(0.2);
    ASSERT_EQ(t.Loaded(), 2);
    // Both off again; the second left where it counts for the first one's check.
    for (const auto& car : s.prefabLists) car->SetActive(false);
    // Far from the waypoint, so a car found there afterwards must have been placed anew.
    s.prefabLists[0]->transform().SetPosition({500, 0, 500});
    s.prefabLists[1]->transform().SetPosition({c.fromSpawner + c.fromOther, 0, 0});
    // Makes the next placement round due at once.
    s.RepeatRateTimer = 0;
    t.game.RunFrames(2);
    engine::GameObject& car = *s.prefabLists[0];
    EXPECT_EQ(car.activeSelf(), c.placed) << c.fromSpawner << " / " << c.fromOther;
    if (c.placed) {
      EXPECT_EQ(car.transform().position(), (engine::Vector3{c.fromSpawner, 0, 0}));
      // The car stands on waypoint 1, the last, so its next target wraps round to 0.
      EXPECT_EQ(t.Car(0).targetWaypointIndex, 0);
    }
  }
}

TEST(TrafficPlacementTest, ACarSwitchedOffAtAStandstillIsPlacedAgainAndDrivesOn) {
  TrafficFixture t;
  t.Path({{100, 0, 0}, {100, 0, 60}, {160, 0, 60}});
  EnvironmentalController& s = t.Spawner(1, {"Traffic_Sedan_Red"});
  t.game.RunFor(1.5);
  ASSERT_TRUE(s.prefabLists[0]->activeSelf());
  TrafficWaypointController& car = t.Car(0);
  // Read before the speed is set to 0, as it is the value expected back at the end.
  const float cruise = car.movementSpeed;
  // Held for good: speed 0 until the allowance is spent.
  car.movementSpeed = 0;
  s.prefabLists[0]->GetComponentInChildren<TrafficCarTrigger>()->movementSpeedTemp = cruise;
  auto* trigger = s.prefabLists[0]->GetComponentInChildren<TrafficCarTrigger>();
  trigger->accelerationActive = true;
  // Keeps the spawner from placing the car again during the 15.2 s, which would hide that it was
  // switched off.
  s.RepeatRate = 1000;
  s.RepeatRateTimer = 1000;
  t.game.RunFor(15.2);
  ASSERT_FALSE(s.prefabLists[0]->activeSelf());
  s.RepeatRateTimer = 0;
  t.game.RunFrames(3);
  ASSERT_TRUE(s.prefabLists[0]->activeSelf()) << "placed again";
  // If the used-up standstill allowance were carried over, the car would go off again within this
  // second.
  t.game.RunFor(1);
  EXPECT_TRUE(s.prefabLists[0]->activeSelf()) << "not switched off again at once";
  EXPECT_FLOAT_EQ(car.movementSpeed, cruise) << "freed, it drives at its cruising speed";
}

// With one waypoint the next target is the same point, so the direction to it has zero length, and
// normalising that would give a rotation that is not finite.
TEST(TrafficPlacementTest, ACarOnItsOnlyWaypointKeepsAUsableHeading) {
  TrafficFixture t;
  t.Path({{100, 0, 0}});
  EnvironmentalController& s = t.Spawner(1, {"Traffic_Sedan_Red"});
  t.game.RunFor(1.5);
  ASSERT_TRUE(s.prefabLists[0]->activeSelf());
  t.game.RunFor(0.5);
  EXPECT_TRUE(physics::IsFinite(s.prefabLists[0]->transform().rotation()));
  EXPECT_EQ(s.prefabLists[0]->transform().position(), (engine::Vector3{100, 0, 0}));
}

TEST(TrafficLightsTest, AGreenStartShowsGreenTenThenRedFiveYellowOneAndAHalf) {
  testing_support::HeadlessWorld h;
  engine::GameObject& light = h.world().CreateObject("Light");
  for (const char* lamp : {"Red", "Yellow", "Green"}) h.world().CreateObject(lamp, &light.transform());
  light.AddComponent<TrafficLightsController>().GreenActive = true;
  // Joins the names of all lit lamps, so two lit at once (RedYellow) or none fail the comparison
  // as well.
  auto lit = [&] {
    std::string on;
    for (engine::Transform* t : light.transform().Children()) {
      if (t->gameObject().activeSelf()) on += t->gameObject().name;
    }
    return on;
  };
  // The controller gets its first frame before the clock is read, so the steps count from the
  // light's start.
  h.RunFrame();
  const double t0 = h.world().time().time;
  // Samples 0.1 s either side of each change: red at 10, yellow at 10 + 5 = 15, green again at 15
  // + 1.5 = 16.5.
  struct Step {
    double at;
    const char* lamp;
  } const steps[] = {{9.9, "Green"}, {10.1, "Red"}, {14.9, "Red"}, {15.1, "Yellow"}, {16.4, "Yellow"}, {16.6, "Green"}};
  for (const Step s : steps) {
    // Runs only the time still missing to the step, measured from t0, so whole frames overshooting
    // one step do not add up over the next ones.
    h.RunFor(s.at - (h.world().time().time - t0));
    EXPECT_EQ(lit(), s.lamp) << "at " << s.at;
  }
}

}  // namespace
