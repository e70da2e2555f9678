/*
 * Drives one car of each body style down a long straight and compares the measured run with the
 * figures on its catalogue card. Each run gets a fresh game world and returns its acceleration
 * time, coasting loss, top speed and gear changes. The test then checks these against the card and
 * against the previous car, so the order of the car list matters.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "frame/VehicleCatalogue.h"
#include "frame/VehicleManager.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/GameFixture.h"

namespace {

// Finds a catalogue record by its resource name and throws if there is none, so a mistyped name
// ends the test with a message.
const VehicleData& Card(const std::string& name) {
  for (const VehicleData& record : content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData) {
    if (record.VehicleResourcesName == name) return record;
  }
  throw std::runtime_error("no car " + name);
}

// The starting values stand for "not measured": zeroTo100 stays -1 if 100 km/h is not reached, and
// closestShifts stays huge until two changes follow each other.
struct StraightRun {
  double zeroTo100 = -1;
  float coastLoss = 0;
  float topSpeed = 0;
  std::vector<int> gears;  // the gear after each change, in order
  double closestShifts = 1e9;
  int topGear = 0;
};

// One car alone on a flat straight 8 km long, its pedals set directly: full gas to 100 km/h,
// 10 s off the pedals, then full gas until it tops out.
StraightRun DriveOnTheStraight(const VehicleData& record) {
  testing_support::GameFixture game;
  engine::World& world = game.world();
  auto& ground = world.CreateObject("Straight");
  // The box is 1 high and centred at -0.5, which puts its top at height 0. Along z it spans -100
  // to 7900, so the car starts with ground behind it.
  ground.transform().localPosition = {0, -0.5f, 3900};
  ground.AddComponent<physics::BoxCollider>().size = {60, 1, 8000};
  engine::GameObject* car =
      world.Instantiate(world.resources().LoadTemplate("Vehicles/" + record.VehicleResourcesName), {0, 0.1f, 0}, {});
  car->GetComponent<VehicleManager>()->ModificationMain(record);
  auto& c = *car->GetComponent<vehicle::VehicleController>();
  c.canControl = true;
  c.StartEngine();
  game.RunFor(1);

  StraightRun run;
  // Gears count from zero, so a car with 6 gears has 5 as its top gear.
  run.topGear = c.totalGears - 1;
  int gear = c.currentGear;
  double shiftedAt = -1e9;
  // Runs one frame and records a gear change if there was one, with the time since the last. Only
  // the full gas stretches use it.
  const auto frame = [&] {
    game.RunFrame();
    if (c.currentGear == gear) return;
    run.closestShifts = std::min(run.closestShifts, game.Now() - shiftedAt);
    shiftedAt = game.Now();
    gear = c.currentGear;
    run.gears.push_back(gear);
  };
  const double start = game.Now();
  c.gasInput = 1;
  for (int i = 0; i < 60 * 30 && c.speed < 100; ++i) frame();
  run.zeroTo100 = c.speed >= 100 ? game.Now() - start : -1;
  c.gasInput = 0;
  const float before = c.speed;
  for (int i = 0; i < 60 * 10; ++i) game.RunFrame();
  run.coastLoss = before - c.speed;
  // Coasting ran without recording, so the gear is read afresh and the list and shift time start
  // over. Otherwise a change made off the pedals would be logged as the first one. closestShifts
  // is kept and covers both stretches.
  gear = c.currentGear;
  run.gears.clear();
  shiftedAt = -1e9;
  c.gasInput = 1;
  for (int i = 0; i < 60 * 75; ++i) {
    frame();
    run.topSpeed = std::max(run.topSpeed, c.speed);
  }
  return run;
}

TEST(CarFiguresDriveTest, OneCarOfEachClassTopsOutAtItsCardAndAcceleratesInTheCardsOrder) {
  // One car of each body style, slowest card acceleration first.
  const char* const cars[] = {"ALVESSA_PICO_2012",    "TREVASK_KORRAN_2017", "LOVRENZ_ARPEGGIO_1975",
                              "DORVEN_PALISTRO_2021", "GRUNTHAL_TX9_2020",   "MERIDOT_AURELION_2024"};
  double slower = 1e9;
  float lastCard = -1;
  for (const char* name : cars) {
    SCOPED_TRACE(name);
    const VehicleData& record = Card(name);
    // Guards the list itself: card accelerations must strictly rise, or the comparison of times
    // below would mean nothing.
    ASSERT_GT(record.info.Acceleration, lastCard);
    lastCard = record.info.Acceleration;
    const StraightRun run = DriveOnTheStraight(record);
    ASSERT_GT(run.zeroTo100, 0);
    EXPECT_LT(run.zeroTo100, slower) << "0-100 km/h out of the cards' order";
    slower = run.zeroTo100;
    EXPECT_GE(run.coastLoss, 10);
    // The margin is 5 percent of the card's speed, so a card of 200 allows 190 to 210.
    EXPECT_NEAR(run.topSpeed, record.info.Speed, 0.05f * record.info.Speed);
    // Up one gear at a time, each shift settled before the next, into top gear.
    ASSERT_FALSE(run.gears.empty());
    EXPECT_EQ(run.gears.back(), run.topGear);
    for (size_t i = 1; i < run.gears.size(); ++i) EXPECT_EQ(run.gears[i], run.gears[i - 1] + 1);
    EXPECT_GE(run.closestShifts, 0.5);
  }
}

}  // namespace
