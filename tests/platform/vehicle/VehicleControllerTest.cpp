#include <string>
#include <vector>

#include "tests/platform/vehicle/VehicleFixture.h"

namespace vehicle_test {
namespace {

using vehicle::VehicleController;
using vehicle::VehicleControllerSettings;

class VehicleControllerTest : public VehicleFixture {};

TEST_F(VehicleControllerTest, GasRaisesTheSpeedAndTheBrakeStopsTheCar) {
  VehicleController& car = Car();
  Seconds(1);  // settle on the springs
  EXPECT_LT(car.speed, 1.0f);
  EXPECT_GE(car.engineRPM, car.minEngineRPM * 0.9f);
  car.gasInput = 1;
  Seconds(4);
  EXPECT_GT(car.speed, 30.0f);
  EXPECT_GT(car.transform().position().z, 10.0f);  // forwards is +z
  EXPECT_EQ(car.direction, 1);
  EXPECT_GT(car.currentGear, 0);  // the automatic box shifted up
  EXPECT_GT(car.engineRPM, car.minEngineRPM);
  car.gasInput = 0;
  car.brakeInput = 5;  // written as is, clamped at use
  EXPECT_EQ(car.brakeInput, 5);
  Seconds(4);
  EXPECT_LT(car.speed, 1.0f);
  EXPECT_GE(car.speed, 0.0f);
}

TEST_F(VehicleControllerTest, TheBrakeBitesInGearAndStillSteersInATurn) {
  // Full brake off the gas while the engine still holds the car back, straight on and turning.
  struct Case {
    float steer, x;
  } const cases[] = {{0, 0}, {0.5f, 60}};
  for (const Case c : cases) {
    SCOPED_TRACE(c.steer);
    VehicleController& car = Car(c.steer == 0 ? "Straight" : "Turning", {c.x, 0.2f, 0});
    car.gasInput = 1;
    Seconds(4);
    ASSERT_GT(car.speed, 40.0f);
    const float from = car.speed;
    car.gasInput = 0;
    car.steerInput = c.steer;
    car.brakeInput = 1;
    const float yaw = Yaw(car);
    double stopped = 0;
    while (car.speed > 1 && stopped < 5) {
      Steps(1);
      stopped += 0.02;
    }
    // About 9 m/s² straight on, a little less in the turn: engine braking alone takes twice as long.
    EXPECT_LT(stopped, 2.5) << from;
    // The wheels keep turning under the brake, so the car turns with them.
    if (c.steer != 0) {
      EXPECT_GT(std::fabs(Yaw(car) - yaw), 5.0f);
    }
    car.gameObject().SetActive(false);
  }
}

TEST_F(VehicleControllerTest, ACarStandingOnItsWheelsReadsNoSpeed) {
  VehicleController& car = Car();
  car.KillEngine();
  Seconds(5);
  const engine::Vector3 at = car.transform().position();
  Steps(1);
  // The suspension's push and gravity meet in one step: the dashboard and the creep brake see a
  // car that stands.
  EXPECT_LT(car.speed, 0.05f);
  EXPECT_NEAR(car.transform().position().y, at.y, 1e-4f);
}

TEST_F(VehicleControllerTest, ACarDroppingOntoTheGroundReadsNoSpeed) {
  VehicleController& car = Car("Car", {0, 1.5f, 0});
  car.KillEngine();
  float fastest = 0;
  for (int i = 0; i < 40; ++i) {
    Steps(1);
    fastest = std::max(fastest, car.speed);
  }
  EXPECT_LT(fastest, 1.0f) << "falling is not driving";
}

TEST_F(VehicleControllerTest, ReverseGearDrivesBackwards) {
  VehicleController& car = Car();
  Seconds(0.5);
  car.StartShiftGear(-1);
  EXPECT_TRUE(car.changingGear);
  Seconds(0.5);
  EXPECT_FALSE(car.changingGear);
  EXPECT_EQ(car.currentGear, -1);
  car.gasInput = 1;
  Seconds(2);
  EXPECT_EQ(car.direction, -1);
  EXPECT_LT(car.transform().position().z, -1.0f);
  EXPECT_GT(car.speed, 5.0f);
}

TEST_F(VehicleControllerTest, ParkAnEngineOffNoControlAndBadInputsDriveNothing) {
  struct Case {
    const char* name;
    void (*set)(VehicleController&);
  };
  const Case cases[] = {
      {"park", [](VehicleController& c) { c.neutralGear = true; }},
      {"engine off", [](VehicleController& c) { c.KillEngine(); }},
      {"no control", [](VehicleController& c) { c.canControl = false; }},
      {"NaN gas", [](VehicleController& c) { c.gasInput = NAN; }},
      {"infinite gas", [](VehicleController& c) { c.gasInput = INFINITY * 0.0f; }},
  };
  float x = 0;
  for (const Case& k : cases) {
    VehicleController& car = Car(k.name, {x, 0.2f, 0});
    x += 10;
    car.gasInput = 1;
    k.set(car);
  }
  Seconds(3);
  for (VehicleController* car : world().FindObjectsOfType<VehicleController>()) {
    EXPECT_LT(car->speed, 2.0f) << car->gameObject().name;
    EXPECT_NEAR(car->transform().position().z, 0.0f, 0.2f) << car->gameObject().name;
  }
  EXPECT_EQ(world().Find("park")->GetComponent<VehicleController>()->direction, 0);
  EXPECT_EQ(world().Find("engine off")->GetComponent<VehicleController>()->engineRPM, 0);
}

TEST_F(VehicleControllerTest, SteeringRightTurnsTheCarRight) {
  VehicleController& car = Car();
  car.gasInput = 0.6f;
  Seconds(2);
  car.steerInput = 1;
  Seconds(2);
  EXPECT_GT(Yaw(car), 30.0f);
  EXPECT_GT(car.transform().position().x, 1.0f);
  // The front wheel models are steered off the car's axle line; the rear ones stay on it.
  const engine::Vector3 carRight = car.transform().rotation() * engine::Vector3{1, 0, 0};
  auto alongAxle = [&](const engine::Ref<vehicle::VehicleWheel>& w) {
    const engine::Vector3 axle = w->wheelModel->transform().rotation() * engine::Vector3{1, 0, 0};
    return std::fabs(axle.x * carRight.x + axle.y * carRight.y + axle.z * carRight.z);
  };
  EXPECT_LT(alongAxle(car.FrontLeftWheel), 0.98f);
  EXPECT_GT(alongAxle(car.RearLeftWheel), 0.99f);
  EXPECT_LT(engine::Vector3::Distance(car.FrontLeftWheel->wheelModel->transform().position(),
                                      car.FrontLeftWheel->transform().position()), 0.5f);
}

TEST_F(VehicleControllerTest, TheDriftPresetSlidesFurtherOnTheHandbrake) {
  // The same handbrake turn at the same speed on both presets, one car after the other.
  auto slide = [&](int preset, float x) {
    VehicleControllerSettings::SetBehavior(preset);
    VehicleController& car = Car(preset == 0 ? "Normal" : "Drift", {x, 0.2f, 0});
    car.gasInput = 1;
    Seconds(4);
    EXPECT_EQ(car.appliedBehavior(), preset);
    car.gasInput = 0;
    car.handbrakeInput = 1;
    car.steerInput = 0.5f;
    float sideways = 0;
    for (int i = 0; i < 100; ++i) {
      // A short pull: held on, either set-up spins the car round.
      if (i == 25) car.handbrakeInput = 0;
      Steps(1);
      const engine::Vector3 v = car.gameObject().GetComponent<physics::Rigidbody>()->velocity();
      const engine::Vector3 right = car.transform().rotation() * engine::Vector3{1, 0, 0};
      sideways = std::max(sideways, std::fabs(v.x * right.x + v.z * right.z));
    }
    car.gameObject().SetActive(false);
    return sideways;
  };
  const float normal = slide(0, 0);
  const float drift = slide(2, 50);
  EXPECT_GT(drift, normal * 1.3f) << normal;
}

TEST_F(VehicleControllerTest, ASpringTargetOfOneHoldsTheCarHigher) {
  // Side by side at rest, the usual target and the drift set-up's.
  VehicleController& usual = Car("Usual", {0, 0.2f, 0});
  VehicleController& raised = Car("Raised", {10, 0.2f, 0});
  for (vehicle::VehicleWheel* wheel : raised.Wheels()) wheel->wheelCollider()->suspensionSpring.targetPosition = 1;
  Seconds(2);
  // Half the 0.2 m travel further out.
  EXPECT_NEAR(raised.transform().position().y - usual.transform().position().y, 0.1f, 0.02f);
  EXPECT_LT(raised.speed, 1.0f);
}

TEST_F(VehicleControllerTest, ALowRideHeightStillStandsOnItsWheelsAndDrives) {
  // Shorter than the springs' sag under the car's weight: the wheels must still carry it.
  VehicleController& low = Car("Low", {0, 0.2f, 0});
  VehicleController& usual = Car("Usual", {10, 0.2f, 0});
  for (vehicle::VehicleWheel* wheel : low.Wheels()) wheel->wheelCollider()->suspensionDistance = 0.05f;
  Seconds(2);
  for (vehicle::VehicleWheel* wheel : low.Wheels()) EXPECT_TRUE(low.IsGrounded(*wheel));
  EXPECT_NEAR(usual.transform().position().y - low.transform().position().y, 0.15f, 0.02f);
  low.gasInput = 1;
  Seconds(3);
  EXPECT_GT(low.speed, 20.0f);
}

TEST_F(VehicleControllerTest, ThePlayersCarIsTheLastEnabledOneTakingControl) {
  EXPECT_EQ(VehicleController::ActivePlayerVehicle(), nullptr);
  VehicleController& first = Car("First");
  VehicleController& second = Car("Second", {10, 0.2f, 0});
  EXPECT_EQ(VehicleController::ActivePlayerVehicle(), &second);
  second.externalController = true;
  EXPECT_EQ(VehicleController::ActivePlayerVehicle(), &first);
  second.externalController = false;
  first.gameObject().SetActive(false);
  first.gameObject().SetActive(true);
  EXPECT_EQ(VehicleController::ActivePlayerVehicle(), &first);
  first.canControl = false;
  second.canControl = false;
  EXPECT_EQ(VehicleController::ActivePlayerVehicle(), nullptr);
}

TEST_F(VehicleControllerTest, TheGamesCollisionRulesHearEveryHitOfTheCar) {
  std::vector<std::string> heard;
  VehicleControllerSettings::SetCollisionHandlers(
      [&](VehicleController& car, const physics::Collision& c) {
        heard.push_back(car.gameObject().name + " hit " + c.collider->gameObject().name);
      },
      [&](VehicleController&, const physics::Collision&) { heard.push_back("stay"); });
  VehicleController& car = Car();
  auto& wall = world().CreateObject("Wall");
  wall.transform().localPosition = {0, 1, 8};
  wall.AddComponent<physics::BoxCollider>().size = {10, 2, 1};
  car.gasInput = 1;
  ASSERT_TRUE(h.RunUntil([&] { return !heard.empty() && heard.front() != "stay"; }, 5));
  EXPECT_EQ(heard.front(), "Car hit Wall");
  EXPECT_EQ(&car.AllAudioSources(), &car.AllAudioSources());
  EXPECT_EQ(car.AllAudioSources().name, "All Audio Sources");
}

}  // namespace
}  // namespace vehicle_test
