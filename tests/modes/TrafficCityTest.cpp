#include <gtest/gtest.h>

#include "content/CityBuilder.h"
#include "content/TrafficTemplates.h"
#include "frame/VehicleCatalogue.h"
#include "modes/TrafficCarTrigger.h"
#include "modes/TrafficLightsController.h"
#include "modes/TrafficWaypointController.h"
#include "platform/engine/World.h"
#include "platform/physics/PoseMath.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/GameFixture.h"

namespace {

// Traffic on the test lot's ring road: its first path runs along the top row, through the
// traffic light, to the far corner.
struct TrafficCityTest : ::testing::Test {
  testing_support::GameFixture game;
  std::optional<content::City> city;
  engine::GameObject* path = nullptr;

  engine::World& world() { return game.world(); }

  void SetUp() override {
    city = content::BuildCity(world(), content::kTestLotLayout);
    ASSERT_TRUE(city);
    content::AddCityTraffic(world(), *city).SetActive(false);
    path = &city->trafficPaths->transform().GetChild(0)->gameObject();
  }
  engine::Vector3 Waypoint(int i) { return path->transform().GetChild(i)->position(); }

  // A traffic car on waypoint `from`, driving to the next.
  TrafficWaypointController& TrafficCar(int from) {
    engine::GameObject* car = world().Instantiate(world().resources().LoadTemplate("TrafficCars/Traffic_Sedan_Red"));
    auto& driver = *car->GetComponent<TrafficWaypointController>();
    car->transform().SetPosition(Waypoint(from));
    car->transform().SetRotation(*physics::LookRotation(Waypoint(from + 1) - Waypoint(from)));
    driver.waypointsParent = path;
    driver.AICarSetting();
    driver.targetWaypointIndex = from + 1;
    driver.targetWaypoint = driver.waypoints[from + 1];
    driver.ParkTriggerStop = false;
    return driver;
  }
  TrafficLightsController* Light() {
    for (const auto& l : city->trafficLights) {
      if (engine::Vector3::Distance(l->transform().position(), Waypoint(1)) < 10) {
        return l->GetComponent<TrafficLightsController>();
      }
    }
    return nullptr;
  }
};

TEST_F(TrafficCityTest, ACarBehindTheStandingPlayerCarStopsShortAndDrivesOnOnceItLeaves) {
  const VehicleData& record = content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData.front();
  const engine::Vector3 a = Waypoint(0), b = Waypoint(1);
  const engine::Vector3 at = a + (b - a) * 0.6f;
  engine::GameObject* player = world().Instantiate(world().resources().LoadTemplate("Vehicles/" + record.VehicleResourcesName),
                                                   at, *physics::LookRotation(b - a));
  game.RunFor(1);
  TrafficWaypointController& traffic = TrafficCar(0);
  const float cruise = traffic.movementSpeed;
  game.RunFor(8);
  EXPECT_FLOAT_EQ(traffic.movementSpeed, 0);
  const float gap = engine::Vector3::Distance(traffic.transform().position(), player->transform().position());
  EXPECT_GT(gap, 4.5f) << "stopped short of the player's car";
  EXPECT_EQ(traffic.gameObject().GetComponentInChildren<TrafficCarTrigger>()->obstacles[1].get(), player);

  player->transform().SetPosition(at + engine::Vector3{0, 0, 30});
  player->GetComponent<physics::Rigidbody>()->isKinematic = true;
  game.RunFor(0.25);
  EXPECT_FLOAT_EQ(traffic.movementSpeed, 0) << "stands through the acceleration steps";
  game.RunFor(0.5);
  EXPECT_FLOAT_EQ(traffic.movementSpeed, cruise);
}

// A mission parks the player's car (switched off) and puts its own car elsewhere: the car held
// up behind it drives on, and nothing is started on a switched-off object on the way.
TEST_F(TrafficCityTest, ACarHeldUpByTheParkedPlayerCarDrivesOnWhenAMissionSwitchesItOff) {
  const VehicleData& record = content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData.front();
  const engine::Vector3 a = Waypoint(0), b = Waypoint(1);
  engine::GameObject* player = world().Instantiate(world().resources().LoadTemplate("Vehicles/" + record.VehicleResourcesName),
                                                   a + (b - a) * 0.6f, *physics::LookRotation(b - a));
  game.RunFor(1);
  TrafficWaypointController& traffic = TrafficCar(0);
  const float cruise = traffic.movementSpeed;
  game.RunFor(8);
  ASSERT_FLOAT_EQ(traffic.movementSpeed, 0);
  player->SetActive(false);
  game.RunFor(1);
  EXPECT_FLOAT_EQ(traffic.movementSpeed, cruise);
  const engine::Vector3 held = traffic.transform().position();
  game.RunFor(1);
  EXPECT_GT(engine::Vector3::Distance(traffic.transform().position(), held), 2);
  EXPECT_EQ(game.log().Count("couldn't be started"), 0);
}

// A car held up behind another and taken down with it (a scene left, the game quitting) starts
// no routine on its way out; the one behind drives on.
TEST_F(TrafficCityTest, CarsTakenDownWhileHeldUpStartNoRoutineAndTheOneBehindDrivesOn) {
  const VehicleData& record = content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData.front();
  const engine::Vector3 a = Waypoint(0), b = Waypoint(1);
  engine::GameObject* player = world().Instantiate(world().resources().LoadTemplate("Vehicles/" + record.VehicleResourcesName),
                                                   a + (b - a) * 0.6f, *physics::LookRotation(b - a));
  game.RunFor(1);
  TrafficWaypointController& ahead = TrafficCar(0);
  game.RunFor(5);
  TrafficWaypointController& behind = TrafficCar(0);
  const float cruise = behind.movementSpeed;
  game.RunFor(8);
  ASSERT_FLOAT_EQ(ahead.movementSpeed, 0);
  ASSERT_FLOAT_EQ(behind.movementSpeed, 0);
  ASSERT_EQ(behind.gameObject().GetComponentInChildren<TrafficCarTrigger>()->obstacles[1].get(), &ahead.gameObject());
  world().Destroy(&ahead.gameObject());
  world().Destroy(player);
  game.RunFor(1);
  EXPECT_FLOAT_EQ(behind.movementSpeed, cruise);
  world().Destroy(&behind.gameObject());
  game.RunFrames(2);
  EXPECT_EQ(game.log().Count("couldn't be started"), 0);
}

TEST_F(TrafficCityTest, ARedLampHoldsATrafficCarUntilItGoesOut) {
  TrafficLightsController* light = Light();
  ASSERT_NE(light, nullptr);
  light->GreenActive = false;
  // Long enough for the car to reach the light while it is red.
  light->redLightTime = 12;
  game.RunFrame();
  TrafficWaypointController& traffic = TrafficCar(0);
  ASSERT_NE(light->TrafficLightModel->transform().GetChild(0)->Find("RedLightStopLine"), nullptr);
  game.RunFor(11);
  ASSERT_EQ(light->indexLight, 0);
  EXPECT_FLOAT_EQ(traffic.movementSpeed, 0) << "held at red";
  EXPECT_LT(engine::Vector3::Distance(traffic.transform().position(), Waypoint(0)),
            engine::Vector3::Distance(Waypoint(1), Waypoint(0)));
  // Red gives way to yellow: the lamp off frees the car.
  game.RunFor(2);
  EXPECT_EQ(light->indexLight, 1);
  EXPECT_GT(traffic.movementSpeed, 0);
}

}  // namespace
