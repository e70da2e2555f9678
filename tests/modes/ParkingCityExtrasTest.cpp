/*
 * Plays a loaded career level frame by frame to check how pooled traffic, the traffic lights, the
 * route line, contact sparks and the reversing sensor behave around the player's car. SetUp enters
 * the city and waits for the traffic pool. A test then usually switches the pool off, puts one
 * pooled car on a chosen path, and drives the player's car with a CarDriver whose callback runs
 * the frames. State is read between frames or inside that callback, so events can be timed to the
 * frame. StartCar has to run before a test uses screen or car.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/GamePlayTemplates.h"
#include "driving/ContactSparkle.h"
#include "driving/PathLineCreator.h"
#include "driving/UIGamePlay.h"
#include "driving/VehicleSensorSystem.h"
#include "modes/CityManager.h"
#include "modes/EnvironmentalController.h"
#include "modes/TrafficCarTrigger.h"
#include "modes/TrafficLightsController.h"
#include "modes/TrafficWaypointController.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PoseMath.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Scrollbar.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/CarDriver.h"
#include "tests/support/CityTestHelpers.h"
#include "tests/support/GameFixture.h"

namespace {

// Divides by the length, so the argument must not be the zero vector; callers pass the difference
// of two distinct points.
engine::Vector3 Unit(engine::Vector3 v) { return v * (1 / v.Magnitude()); }
// The parking city as a career level loads it: its traffic, lights and route line.
struct ParkingCityExtrasTest : ::testing::Test {
  testing_support::GameFixture game;
  CityManager* city = nullptr;

  void SetUp() override {
    ASSERT_TRUE(menu_start::StartAccepted(game));
    // The joystick scheme for the test driver, and no tutorial in the way.
    prefs::PlayerPrefs::SetInt("MobileController", 1);
    // Both preferences are written before the city is entered, so they are already in place when
    // the level loads.
    prefs::PlayerPrefs::SetString(content::kGamePlayTutorialSaveName, content::kGamePlayTutorialSaveName);
    ASSERT_TRUE(testing_support::EnterParkingCity(game));
    city = CityManager::Instance.get();
    traffic = game.world().FindObjectOfType<EnvironmentalController>();
    ASSERT_NE(traffic, nullptr);
    // The pool is loaded within its first seconds.
    ASSERT_TRUE(game.RunUntil([&] { return !traffic->prefabLists.empty() && traffic->prefabLists.back(); }, 5));
  }

  // SetUp fills this one, while screen and car stay null until StartCar has run.
  EnvironmentalController* traffic = nullptr;
  UIGamePlay* screen = nullptr;
  vehicle::VehicleController* car = nullptr;

  // Paths are the children of the traffic's target parent and waypoints the children of a path, so
  // both indices follow child order and must be in range.
  engine::Transform& Path(int i) { return *traffic->TargetPointsParent->transform().GetChild(i); }
  engine::Vector3 Waypoint(int path, int i) { return Path(path).GetChild(i)->position(); }

  // Every pooled car off; with `spawner` false the spawner places none again.
  void ClearTraffic(bool spawner) { testing_support::SwitchOffTraffic(*traffic, spawner); }
  // Pooled car `slot` put on `path` at `at`, driving to waypoint `next`, as a placement does.
  TrafficWaypointController& PlaceTraffic(int slot, int path, engine::Vector3 at, int next) {
    engine::GameObject& object = *traffic->prefabLists[slot];
    // The object is off while its path, target and pose are rewritten, so it does not drive a
    // frame with half of the new values.
    object.SetActive(false);
    auto& driver = *object.GetComponent<TrafficWaypointController>();
    driver.waypointsParent = &Path(path).gameObject();
    driver.targetWaypointIndex = next;
    driver.targetWaypoint = &Path(path).GetChild(next)->gameObject();
    // Refills the standstill countdown, so time used up in an earlier run of this pooled car does
    // not shorten the next one.
    driver.timerStopTemp = driver.timerStop;
    object.transform().SetPosition(at);
    // Faces the next waypoint. The result is dereferenced directly, so the start point must differ
    // from that waypoint.
    object.transform().SetRotation(*physics::LookRotation(Waypoint(path, next) - at));
    object.SetActive(true);
    driver.AICarSetting();
    driver.ParkTriggerStop = false;
    return driver;
  }
  static TrafficCarTrigger& Trigger(TrafficWaypointController& driver) {
    return *driver.gameObject().GetComponentInChildren<TrafficCarTrigger>(true);
  }

  // Belt, engine and the lever (0 D, 1 R) on the driving screen.
  void StartCar(float lever = 0) {
    // A failed ASSERT returns from this helper alone, not from the test, which is why callers
    // check HasFatalFailure afterwards.
    ASSERT_NE(menu_start::Screen(), nullptr);
    screen = menu_start::Screen()->GetComponent<UIGamePlay>();
    ASSERT_NE(screen, nullptr);
    car = city->currentVehicleData.VehiclePrefab->GetComponent<vehicle::VehicleController>();
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "SafetyBeltButton"));
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "StartEngineButton"));
    screen->GearScrollbar->SetValue(lever);
    game.RunFor(0.5);
  }
  // The car started in D and driven to stand on `at`.
  void DriveTo(engine::Vector3 at) {
    StartCar();
    ASSERT_FALSE(HasFatalFailure());
    // The driver advances the game through this callback, one frame per call; tests that need to
    // watch the drive pass a callback that also samples state.
    testing_support::CarDriver driver(*screen, *car, [this] { game.RunFrame(); });
    ASSERT_TRUE(driver.Follow({at}, 10, 30, 1.0f));
  }
  // The avenue's eastbound lane (path 1) right ahead of the spawn, where the car crosses it.
  engine::Vector3 AvenueCrossing() {
    const engine::Vector3 a = Waypoint(1, 0), b = Waypoint(1, 1);
    const engine::Vector3 spawn = city->currentVehicleData.VehiclePrefab->transform().position();
    // Linear interpolation along the lane at the spawn's x. With a at x 0, z 10, b at x 100, z 20
    // and the spawn at x 25, z is 10 + 10 * 25 / 100 = 12.5. The two waypoints must differ in x.
    return {spawn.x, a.y, a.z + (b.z - a.z) * (spawn.x - a.x) / (b.x - a.x)};
  }
};

TEST_F(ParkingCityExtrasTest, TrafficDrivesRoundThePlayerAndTheLightsCycle) {
  game.RunFor(5);
  int on = 0;
  const engine::Vector3 player = city->currentVehicleData.VehiclePrefab->transform().position();
  for (const auto& car : traffic->prefabLists) {
    // Pool entries may be empty or switched off. Counting the rest keeps the range check from
    // passing on a pool with nothing driving.
    if (!car || !car->activeSelf()) continue;
    ++on;
    EXPECT_LE(engine::Vector3::Distance(car->transform().position(), player), traffic->rangeArea);
  }
  EXPECT_GT(on, 0);
  EXPECT_FALSE(game.world().FindObjectsOfType<TrafficLightsController>().empty());
}

TEST_F(ParkingCityExtrasTest, LevelZerosRouteLineEndsOnTheSpotWithItsHeading) {
  ASSERT_TRUE(city->GPSPrefabInScene);
  auto* line = city->GPSPrefabInScene->GetComponent<PathLineCreator>();
  ASSERT_NE(line, nullptr);
  game.RunFor(1);
  engine::GameObject* last = nullptr;
  for (const auto& arrow : line->PathCreatedObjectList) {
    // Switched-off arrows are skipped, so this ends as the final active one in list order, which
    // is the end of the drawn line.
    if (arrow->activeSelf()) last = arrow.get();
  }
  ASSERT_NE(last, nullptr);
  const engine::GameObject* spot = city->ParkTriggerControllerInScene.get();
  ASSERT_NE(spot, nullptr);
  EXPECT_NEAR(last->transform().position().x, spot->transform().position().x, 1e-3);
  EXPECT_NEAR(last->transform().position().z, spot->transform().position().z, 1e-3);
  const engine::Vector3 a = last->transform().rotation() * engine::Vector3{0, 0, 1};
  const engine::Vector3 b = spot->transform().rotation() * engine::Vector3{0, 0, 1};
  // Compares yaw alone: atan2(x, z) is 0 facing +z and a quarter turn facing +x, and the y part is
  // ignored. 0.02 radians is a little over one degree.
  EXPECT_NEAR(std::atan2(a.x, a.z), std::atan2(b.x, b.z), 0.02f);
}

TEST_F(ParkingCityExtrasTest, ATrafficCarStopsShortBehindTheStandingCarAndDrivesOn30StepsAfterItLeaves) {
  ClearTraffic(false);
  const engine::Vector3 crossing = AvenueCrossing();
  DriveTo(crossing);
  ASSERT_FALSE(HasFatalFailure());
  // 40 m up the lane, coming towards the car's side.
  const engine::Vector3 a = Waypoint(1, 0);
  // The start lies back towards waypoint 0 and the target is waypoint 1, so the car has to pass
  // the crossing where the player stands.
  TrafficWaypointController& other = PlaceTraffic(0, 1, crossing + Unit(a - crossing) * 40, 1);
  TrafficCarTrigger& trigger = Trigger(other);
  ASSERT_TRUE(game.RunUntil([&] { return !trigger.accelerationActive && other.movementSpeed == 0; }, 20));
  game.RunFor(1);
  EXPECT_EQ(other.movementSpeed, 0);
  // Ties the stop to the player's car, so that a halt for some other obstacle does not pass.
  EXPECT_EQ(trigger.obstacles[1].get(), &car->gameObject());
  const float gap = engine::Vector3::Distance(other.transform().position(), car->transform().position());
  EXPECT_GT(gap, 4) << "stopped short of the car's side";
  EXPECT_EQ(city->CarCrashCount, 0);

  // The car drives off; the traffic car stands through the 30 steps, then cruises at once.
  int frame = 0, releasedAt = -1, movedAt = -1;
  float movedSpeed = 0;
  testing_support::CarDriver driver(*screen, *car, [&] {
    game.RunFrame();
    ++frame;
    // Both events are latched on their first frame, with -1 meaning not yet, and share one frame
    // counter, so their difference is the delay in steps.
    if (releasedAt < 0 && trigger.accelerationActive) releasedAt = frame;
    if (movedAt < 0 && other.movementSpeed > 0) {
      movedAt = frame;
      movedSpeed = other.movementSpeed;
    }
  });
  driver.Ahead(15, 4);
  driver.Stop();
  ASSERT_GE(releasedAt, 0) << "never freed";
  ASSERT_GE(movedAt, 0);
  // A release at frame 100 must be followed by movement at frame 129, 130 or 131.
  EXPECT_NEAR(movedAt - releasedAt, 30, 1);
  // The speed was taken on the first moving frame, so equality here shows there is no gradual
  // build-up.
  EXPECT_FLOAT_EQ(movedSpeed, trigger.movementSpeedTemp);
  EXPECT_GT(trigger.movementSpeedTemp, 0);
  EXPECT_EQ(city->CarCrashCount, 0);
}

TEST_F(ParkingCityExtrasTest, ATrafficCarHeld15SecondsIsSwitchedOffAndPlacedAgainAwayFromThePlayer) {
  // The spawner stays on here, unlike in the other tests, because it has to place the held car
  // again.
  ClearTraffic(true);
  const engine::Vector3 crossing = AvenueCrossing();
  DriveTo(crossing);
  ASSERT_FALSE(HasFatalFailure());
  const engine::Vector3 a = Waypoint(1, 0);
  TrafficWaypointController& held = PlaceTraffic(0, 1, crossing + Unit(a - crossing) * 30, 1);
  TrafficCarTrigger& trigger = Trigger(held);
  // The player's car never moves on: the traffic car stands behind it.
  ASSERT_TRUE(game.RunUntil([&] { return held.movementSpeed == 0; }, 20));
  const double stoppedAt = game.Now();
  const engine::Vector3 heldAt = held.transform().position();
  ASSERT_TRUE(game.RunUntil([&] { return !held.gameObject().activeSelf(); }, 20));
  EXPECT_NEAR(game.Now() - stoppedAt, 15, 0.1);

  ASSERT_TRUE(game.RunUntil([&] { return held.gameObject().activeSelf(); }, 60)) << "never placed again";
  const engine::Vector3 player = car->transform().position();
  EXPECT_GE(engine::Vector3::Distance(held.transform().position(), player), traffic->RangeIgnoreMyCarPositionDistance);
  // Being far from where it stood shows a new placement, not the same car switched back on in the
  // spot it left.
  EXPECT_GT(engine::Vector3::Distance(held.transform().position(), heldAt), 30);
  // It drives on at its cruising speed, and its standstill allowance started anew.
  game.RunFor(1);
  EXPECT_FLOAT_EQ(held.movementSpeed, trigger.movementSpeedTemp);
  EXPECT_TRUE(held.gameObject().activeSelf());
}

TEST_F(ParkingCityExtrasTest, ARedLampHoldsATrafficCarUntilItGoesOut) {
  ClearTraffic(false);
  // The light on the ring's first stretch (path 0) and its stop line.
  const engine::Vector3 a = Waypoint(0, 0), b = Waypoint(0, 1);
  TrafficLightsController* light = nullptr;
  engine::Transform* stop = nullptr;
  for (TrafficLightsController* l : game.world().FindObjectsOfType<TrafficLightsController>()) {
    engine::Transform* line = l->TrafficLightModel ? l->TrafficLightModel->transform().GetChild(0)->Find("RedLightStopLine") : nullptr;
    if (!line) continue;
    const engine::Vector3 p = line->position();
    // Fraction of the stretch covered at the stop line: a.x 0, b.x 100 and p.x 30 give 0.3. Above
    // 0.2, more than a fifth of the stretch lies before the line for the approach, and the z limit
    // keeps to lines beside this road.
    const float along = (p.x - a.x) / (b.x - a.x);
    if (along > 0.2f && along < 1 && std::fabs(p.z - a.z) < 6) {
      light = l;
      stop = line;
    }
  }
  ASSERT_NE(light, nullptr);
  // Just as red lights up, a car 20 m short of the line.
  ASSERT_TRUE(game.RunUntil([&] { return light->indexLight == 2; }, 20));
  // Waiting for 2 and then 0 catches the moment of change. A light found already at 0 could have
  // almost none of its red phase left.
  ASSERT_TRUE(game.RunUntil([&] { return light->indexLight == 0; }, 20));
  const engine::Vector3 ahead = Unit(b - a);
  // The added offset cancels the stop line's height and puts in the path's, so on a level stretch
  // the car starts at waypoint height.
  TrafficWaypointController& other = PlaceTraffic(0, 0, stop->position() - ahead * 20 + engine::Vector3{0, a.y - stop->position().y, 0}, 1);
  TrafficCarTrigger& trigger = Trigger(other);
  ASSERT_TRUE(game.RunUntil([&] { return other.movementSpeed == 0; }, 4));
  EXPECT_EQ(trigger.ObstacleName, "RedLightStopLine");
  // Signed distance along the direction of travel: 5 m short of the line gives -5, and past it is
  // positive.
  const auto along = [&] { return physics::Dot(other.transform().position() - stop->position(), ahead); };
  const float heldAt = along();
  EXPECT_LT(heldAt, 0) << "stopped before the line";
  ASSERT_TRUE(game.RunUntil([&] { return light->indexLight != 0; }, 6));
  EXPECT_EQ(other.movementSpeed, 0);
  // By the time the index reaches 2 the car is at cruising speed and over a metre further on, so
  // it sets off in the phase between red and 2.
  ASSERT_TRUE(game.RunUntil([&] { return light->indexLight == 2; }, 2));
  EXPECT_FLOAT_EQ(other.movementSpeed, trigger.movementSpeedTemp);
  EXPECT_GT(along(), heldAt + 1) << "moving again";
}

TEST_F(ParkingCityExtrasTest, TrafficDrivesThroughTheRouteRefreshVolumeAtAPathsStart) {
  ClearTraffic(false);
  // On the ring's last stretch, 20 m before its first waypoint, where a volume rebuilds the
  // player's route line.
  const engine::Vector3 first = Waypoint(0, 0);
  const int last = Path(0).childCount() - 1;
  // Targets waypoint 0 from the last stretch, so the car crosses the path's wrap-around; the
  // target index turning 1 shows it has passed the first waypoint.
  TrafficWaypointController& other = PlaceTraffic(0, 0, first + Unit(Waypoint(0, last) - first) * 20, 0);
  TrafficCarTrigger& trigger = Trigger(other);
  game.RunFor(1);
  float slowest = other.movementSpeed;
  EXPECT_TRUE(game.RunUntil([&] {
    // Sampled inside the wait, so even a short dip in speed stays in the minimum.
    slowest = std::min(slowest, other.movementSpeed);
    return other.targetWaypointIndex == 1;
  }, 10));
  EXPECT_FLOAT_EQ(slowest, trigger.movementSpeedTemp) << "braked for " << trigger.ObstacleName;
}

TEST_F(ParkingCityExtrasTest, BumpingTheLevelsParkedCarAbove5ThrowsSparksAtTheContact) {
  ClearTraffic(false);
  StartCar();
  ASSERT_FALSE(HasFatalFailure());
  auto* sparks = car->gameObject().GetComponentInChildren<ContactSparkle>(true);
  ASSERT_NE(sparks, nullptr);
  const engine::Vector3 parked = city->currentSaveLevelData.obstacles.front().ObstaclePosition;
  bool burst = false;
  float speedAtBurst = 0;
  testing_support::CarDriver driver(*screen, *car, [&] {
    game.RunFrame();
    // Keeps the speed from the first glowing frame, before the rest of the collision slows the car
    // further.
    if (!burst && sparks->GlowActive) {
      burst = true;
      speedAtBurst = car->speed;
    }
  });
  // Lined up 9 m short of it, then into it.
  ASSERT_TRUE(driver.Follow(driver.PathTo(parked + engine::Vector3{0, 0, -9}), 12, 60, 1.5f));
  // An earlier spark would already have fixed burst and its speed, and the checks below would
  // describe the wrong contact.
  ASSERT_FALSE(burst);
  // The result is not asserted, because the parked car occupies the target point and may keep the
  // driver from reaching it.
  driver.Follow({parked}, 15, 4, 0.1f);
  ASSERT_TRUE(burst);
  EXPECT_GT(speedAtBurst, 5);
  EXPECT_EQ(city->CarCrashCount, 1);
  const engine::Vector3 glow = sparks->ParentGlow->transform().position();
  // Heights are zeroed on both sides, so the 3 m limit is horizontal: an offset of 1 in x and 2 in
  // z counts as about 2.24.
  EXPECT_LT(engine::Vector3::Distance({glow.x, 0, glow.z}, {parked.x, 0, parked.z}), 3);
}

TEST_F(ParkingCityExtrasTest, ReversingTowardsACrateBehindTheCarSoundsTheSensor) {
  ClearTraffic(false);
  prefs::PlayerPrefs::SetString("SoundIndex", "1");
  // A crate on the road 8 m behind the parked-up car.
  const engine::Transform& at = city->currentVehicleData.VehiclePrefab->transform();
  const engine::Vector3 back = at.rotation() * engine::Vector3{0, 0, -1};
  engine::GameObject& crate = game.world().CreateObject("Crate");
  // Raised by half its height of 1.2, so the crate's base is level with the car's origin.
  crate.transform().SetPosition(at.position() + back * 8 + engine::Vector3{0, 0.6f, 0});
  crate.transform().SetRotation(at.rotation());
  crate.AddComponent<physics::BoxCollider>().size = {3, 1.2f, 0.5f};
  StartCar(1);
  ASSERT_FALSE(HasFatalFailure());
  auto* beeper = car->gameObject().GetComponentInChildren<VehicleSensorSystem>()->gameObject().GetComponent<audio::AudioSource>();
  ASSERT_FALSE(beeper->enabled());
  bool heard = false;
  testing_support::CarDriver driver(*screen, *car, [&] {
    game.RunFrame();
    // Latched, because the source may be enabled on one frame and off again by the time the loop
    // looks.
    heard = heard || beeper->enabled();
  });
  // Backs up in small steps until the beep, 2.5 m between the two origins, or 120 s of game time;
  // the last two end the loop if the sensor stays silent.
  while (!heard && engine::Vector3::Distance(car->transform().position(), crate.transform().position()) > 2.5f &&
         game.Now() < 120) {
    driver.Ahead(4, 0.1);
  }
  driver.Stop();
  EXPECT_TRUE(heard);
  // Confirms that the approach was made in reverse, since the lever was set to 1 by StartCar.
  EXPECT_EQ(car->currentGear, -1);
  EXPECT_EQ(city->CarCrashCount, 0);
}

}  // namespace
