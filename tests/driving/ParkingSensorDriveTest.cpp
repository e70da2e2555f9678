/*
 * Drives the parking sensor end to end on the built test lot: the sensor is switched on with
 * nothing near, a crate is put behind the car, and the car reverses under its own engine until the
 * beeper's audio source comes on. The silent state is asserted first, so the later sound has to
 * come from the approach.
 */
#include <gtest/gtest.h>

#include "content/CityBuilder.h"
#include "driving/VehicleSensorSystem.h"
#include "frame/VehicleManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/CityTestHelpers.h"
#include "tests/support/GameFixture.h"

namespace {

TEST(ParkingSensorDriveTest, ReversingTowardsAWallOnTheTestLotSoundsTheBeeper) {
  testing_support::GameFixture game;
  prefs::PlayerPrefs::SetString("SoundIndex", "1");
  const auto city = content::BuildCity(game.world(), content::kTestLotLayout);
  ASSERT_TRUE(city);
  const engine::Transform& spawn = city->spawnPoint->transform();
  engine::GameObject* car = testing_support::PlaceFirstCar(game, spawn);
  auto* controller = car->GetComponent<vehicle::VehicleController>();
  car->GetComponent<VehicleManager>()->SetSensor(true);
  auto* beeper = car->GetComponentInChildren<VehicleSensorSystem>()->gameObject().GetComponent<audio::AudioSource>();
  game.RunFor(1);
  ASSERT_FALSE(beeper->enabled());

  // A crate on the road 8 m behind the car.
  const engine::Vector3 back = spawn.rotation() * engine::Vector3{0, 0, -1};
  engine::GameObject& crate = testing_support::AddCrate(
      game.world(), car->transform().position() + back * 8 + engine::Vector3{0, 0.6f, 0}, spawn.rotation(), {3, 1.2f, 0.5f});

  controller->canControl = true;
  controller->StartEngine();
  controller->currentGear = -1;
  controller->gasInput = 0.15f;
  const bool heard = game.RunUntil([&] {
    // This is the distance between the two objects' positions, not between bumper and crate, so 3
    // m still has to hold the rear part of the car. Once it is reached, gas and brake keep the
    // values set here.
    const float gap = engine::Vector3::Distance(car->transform().position(), crate.transform().position());
    if (gap < 3) {
      controller->gasInput = 0;
      controller->brakeInput = 1;
    }
    return beeper->enabled();
  }, 10);
  EXPECT_TRUE(heard);
  EXPECT_LE(controller->speed, 10);
  EXPECT_GT(beeper->volume, 0);
}

}  // namespace
