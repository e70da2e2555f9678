/*
 * Tests how the seated driver is fitted to a car and how the right hand moves between steering
 * wheel, gear lever and handbrake. Most tests write the controller's inputs by hand, run frames
 * and then read which target the arm's IK follows. A gear change holds back the handbrake until it
 * is done, and switching the car off must not leave that state stuck. The last test uses a bare
 * world to check the danger signal that a hard hit sends to the driver's animator.
 */
#include <string>

#include <gtest/gtest.h>

#include "driving/DriverAnimatorController.h"
#include "driving/DriverInVehicleController.h"
#include "frame/VehicleManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/FullBodyIK.h"
#include "platform/engine/EnumName.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PoseMath.h"
#include "tests/driving/CarExtrasFixture.h"

namespace {

struct DriverTest : CarExtrasFixture {
  DriverInVehicleController* driver = nullptr;
  // The car's ID as text, which the settings entries are matched against; an entry may contain it
  // among other words.
  std::string id;

  void SetUp() override {
    CarExtrasFixture::SetUp();
    driver = In<DriverInVehicleController>(car);
    ASSERT_NE(driver, nullptr);
    id = std::string(engine::EnumName(car->GetComponent<VehicleManager>()->vehicleID));
  }

  // Comparing this with the driver's target objects tells what the hand is doing.
  engine::GameObject* RightArmTarget() { return driver->vRIK->rightHand.target.get(); }
};

TEST_F(DriverTest, TheLastEntryNamingTheCarWinsAndAnUnnamedCarTakesTheDefaults) {
  struct Case {
    const char* what;
    std::vector<std::string> names;  // the same names in both lists
    int defaultVehicle;
    int seat, vehicle;
  };
  // In the first case entries 1 and 2 both contain the ID, so 2 wins over the default of 0. In the
  // second nothing matches: the seat falls back to entry 0, but the vehicle entry to the
  // configured default, 2.
  const Case cases[] = {
      {"later match wins", {"Default", id, "OTHER " + id + " MORE"}, 0, 2, 2},
      {"no match", {"Default", "OTHER", "THIRD"}, 2, 0, 2},
  };
  for (const Case& c : cases) {
    // A new car for each case, since the entries have to be replaced before its first frame, when
    // the driver chooses among them.
    engine::GameObject* fresh = Spawn(content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData.front(), {20, 0, 0});
    auto* d = In<DriverInVehicleController>(fresh);
    d->driverSettings.clear();
    d->vehicleSettingsForDriver.clear();
    for (size_t i = 0; i < c.names.size(); ++i) {
      DriverSettings seat;
      seat.VehicleName = c.names[i];
      // The height equals the index, so the seat chosen can be read back from DriverParent's
      // position.
      seat.DriverParentPos = {0, static_cast<float>(i), 0};
      d->driverSettings.push_back(seat);
      // Only entry 2 has the gear shift flag set, and both cases should choose it for the vehicle,
      // so normalGearShift shows that the entry was applied.
      d->vehicleSettingsForDriver.push_back({c.names[i], 0, i == 2, 1});
    }
    d->driverSettingsIndexForVehicle = c.defaultVehicle;
    game.RunFrame();
    EXPECT_EQ(d->SeatEntryIndex(), c.seat) << c.what;
    EXPECT_EQ(d->VehicleEntryIndex(), c.vehicle) << c.what;
    EXPECT_FLOAT_EQ(d->DriverParent->transform().localPosition.y, static_cast<float>(c.seat)) << c.what;
    EXPECT_TRUE(d->normalGearShift) << c.what;
    // The template's models are named after its own entries: none contains these names, so
    // the first model shows.
    const auto& models = d->SteeringWheels->transform().Children();
    ASSERT_FALSE(models.empty());
    EXPECT_TRUE(models[0]->gameObject().activeSelf()) << c.what;
    for (size_t i = 1; i < models.size(); ++i) EXPECT_FALSE(models[i]->gameObject().activeSelf()) << c.what;
  }
}

TEST_F(DriverTest, FitsUnderAPivotAtTheSteeringWheelAndShowsTheCarsOwnWheelModel) {
  game.RunFrame();
  ASSERT_EQ(driver->transform().parent()->gameObject().name, "DriverPivot");
  EXPECT_TRUE(physics::IsFinite(driver->transform().position()));
  int shown = 0;
  for (engine::Transform* model : driver->SteeringWheels->transform().Children()) {
    if (!model->gameObject().activeSelf()) continue;
    ++shown;
    EXPECT_NE(model->gameObject().name.find(id), std::string::npos);
  }
  EXPECT_EQ(shown, 1);
}

TEST_F(DriverTest, HandbrakeAtOneMovesTheHandAndAnythingLessReleasesIt) {
  game.RunFrame();
  controller->handbrakeInput = 1;
  game.RunFor(1);
  EXPECT_TRUE(driver->handbrakeAnimActive);
  EXPECT_EQ(RightArmTarget(), driver->TargetHandBrakeRightHandPrefab.get());
  // Only a full 1 counts as pulled; 0.99 already sends the hand back to the wheel.
  controller->handbrakeInput = 0.99f;
  game.RunFor(1);
  EXPECT_FALSE(driver->handbrakeAnimActive);
  EXPECT_EQ(RightArmTarget(), driver->TargetRightHandPrefab.get());
}

TEST_F(DriverTest, AHandbrakeHeldDuringAGearChangeActsOnlyAfterIt) {
  game.RunFrame();
  // Set by hand so the test does not depend on the entry this car happens to use.
  driver->normalGearShift = true;
  controller->changingGear = true;
  game.RunFrame();
  // The input lasts one frame; gearShifting carries the animation on from there.
  controller->changingGear = false;
  controller->handbrakeInput = 1;
  ASSERT_TRUE(driver->gearShifting);
  bool sawLever = false;
  while (driver->gearShifting) {
    EXPECT_FALSE(driver->handbrakeAnimActive);
    // Latched, because the hand is on the lever for only part of the change.
    sawLever = sawLever || RightArmTarget() == driver->TargetGearRightHandPrefab.get();
    game.RunFrame();
    // Makes a gear change that never finishes fail the test instead of looping forever.
    ASSERT_LT(game.Now(), 5);
  }
  EXPECT_TRUE(sawLever);
  game.RunFor(1);
  EXPECT_EQ(RightArmTarget(), driver->TargetHandBrakeRightHandPrefab.get());
}

TEST_F(DriverTest, ACarSwitchedOffMidAnimationAnimatesAgainWhenShown) {
  game.RunFrame();
  driver->normalGearShift = true;
  controller->changingGear = true;
  game.RunFrames(2);
  ASSERT_TRUE(driver->gearShifting);
  car->SetActive(false);
  game.RunFrame();
  car->SetActive(true);
  controller->SetEnabled(false);
  controller->changingGear = false;
  game.RunFor(1);
  // A flag left set by the interruption would keep the handbrake waiting for a change that no
  // longer runs.
  EXPECT_FALSE(driver->gearShifting);
  EXPECT_EQ(RightArmTarget(), driver->TargetRightHandPrefab.get());
  controller->changingGear = true;
  game.RunFrame();
  EXPECT_TRUE(driver->gearShifting);
  controller->changingGear = false;
  controller->handbrakeInput = 1;
  // The handbrake is pulled during the new change, so the time allowed covers the rest of that
  // change and the hand's move.
  EXPECT_TRUE(game.RunUntil([&] { return RightArmTarget() == driver->TargetHandBrakeRightHandPrefab.get(); }, 3));
}

TEST(DriverAnimatorTest, AHitFrom2Point5SetsDangerForATenthOfASecond) {
  testing_support::HeadlessWorld h;
  engine::GameObject& car = h.world().CreateObject("Car");
  auto& controller = car.AddComponent<vehicle::VehicleController>();
  controller.SetEnabled(false);
  auto& figure = h.world().CreateObject("Figure", &car.transform()).AddComponent<animation::Animator>();
  auto& driver = car.AddComponent<DriverAnimatorController>();
  h.RunFrame();
  // Nothing assigns the animator here; the driver has to find it on the child object by itself.
  ASSERT_EQ(driver.animator.get(), &figure);
  physics::Collision soft;
  soft.relativeVelocity = {2.4f, 0, 0};
  driver.OnCollisionEnter(soft);
  h.RunFrame();
  EXPECT_FALSE(figure.GetBool(driver.driverDangerParameter));
  physics::Collision hard;
  // The length is sqrt(1.5² + 2²) = 2.5, exactly the limit, which therefore counts. No single axis
  // reaches 2.5, so the test fails if only one is looked at.
  hard.relativeVelocity = {0, 1.5f, 2};
  driver.OnCollisionEnter(hard);
  h.RunFrame();
  EXPECT_TRUE(figure.GetBool(driver.driverDangerParameter));
  h.RunFor(0.07);
  EXPECT_TRUE(figure.GetBool(driver.driverDangerParameter));
  // Brings the time since the hit to at least 0.12 s, past the tenth of a second that the check at
  // 0.07 s was still within.
  h.RunFor(0.05);
  EXPECT_FALSE(figure.GetBool(driver.driverDangerParameter));
}

}  // namespace
