/*
 * Drives a car across a built test lot into a crate, with the collision hook installed, and checks
 * that the real impact starts the sparks close to the crate.
 */
#include <gtest/gtest.h>

#include "content/CityBuilder.h"
#include "driving/ContactSparkle.h"
#include "modes/VehicleCollisionHook.h"
#include "platform/engine/World.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/CityTestHelpers.h"
#include "tests/support/GameFixture.h"

namespace {

TEST(ContactSparkleDriveTest, DrivingIntoACrateAboveFiveThrowsSparksAtTheContact) {
  testing_support::GameFixture game;
  VehicleCollisionHook::Install();
  const auto city = content::BuildCity(game.world(), content::kTestLotLayout);
  ASSERT_TRUE(city);
  const engine::Transform& spawn = city->spawnPoint->transform();
  engine::GameObject* car = testing_support::PlaceFirstCar(game, spawn);
  auto* controller = car->GetComponent<vehicle::VehicleController>();
  auto* sparks = car->GetComponentInChildren<ContactSparkle>(true);
  ASSERT_NE(sparks, nullptr);
  // Lets the car settle first, because the crate is placed relative to where it stands.
  game.RunFor(1);

  const engine::Vector3 ahead = spawn.rotation() * engine::Vector3{0, 0, 1};
  // Twenty units ahead leaves room to get past a speed of 5. The lift of 0.8 is half the crate's
  // height of 1.6.
  engine::GameObject& crate = testing_support::AddCrate(
      game.world(), car->transform().position() + ahead * 20 + engine::Vector3{0, 0.8f, 0}, spawn.rotation(), {4, 1.6f, 1});

  controller->canControl = true;
  controller->StartEngine();
  controller->gasInput = 0.6f;
  bool fast = false;
  const bool burst = game.RunUntil([&] {
    // Latched, because the impact itself may slow the car to 5 or less again.
    fast = fast || controller->speed > 5;
    return sparks->GlowActive;
  }, 8);
  EXPECT_TRUE(fast);
  EXPECT_TRUE(burst);
  EXPECT_TRUE(sparks->ParentParticle->activeSelf());
  EXPECT_LT(engine::Vector3::Distance(sparks->ParentGlow->transform().position(), crate.transform().position()), 3);
}

}  // namespace
