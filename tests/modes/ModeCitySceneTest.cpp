/*
 * Loads scene 5 after the menu and checks what its set-up leaves behind, first for missions and
 * then with the drift flag on. Enter does the loading and returns the manager, through which the
 * tests reach the car, the spawn point and the passenger; spots and markers are looked up in the
 * world. No mission is offered or driven here.
 */
#include <gtest/gtest.h>

#include "driving/HudNavigationSystemController.h"
#include "driving/UIGamePlay.h"
#include "frame/AppValueFlags.h"
#include "modes/AIPeopleModeController.h"
#include "modes/CityModeManager.h"
#include "modes/ModeTriggerController.h"
#include "platform/hud/NavigationElement.h"
#include "platform/physics/PoseMath.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControllerSettings.h"
#include "tests/support/GameFixture.h"

namespace {

struct ModeCitySceneTest : ::testing::Test {
  testing_support::GameFixture game;

  // The drift flag is written before the scene loads, so the set-up runs with it; the five
  // simulated seconds let that set-up finish before a test looks at the result.
  CityModeManager& Enter(bool drift) {
    game.LoadMenu();
    game.RunFrames(2);
    AppValueFlags::Held()->DriftModeActive = drift;
    game.world().LoadSceneNow(5);
    game.RunFor(5);
    return *CityModeManager::Instance;
  }
};

TEST_F(ModeCitySceneTest, TheSetUpPutsTheCarAtTheSpawnWithTheDrivingScreenSpotsInStoryOrderAndThePassengerWaiting) {
  CityModeManager& manager = Enter(false);
  engine::GameObject* car = manager.currentVehicleData.VehiclePrefab.get();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(vehicle::VehicleController::ActivePlayerVehicle(), car->GetComponent<vehicle::VehicleController>());
  const engine::Transform& spawn = manager.VehicleSpawnPoint->transform();
  EXPECT_LT(engine::Vector3::Distance(car->transform().position(), spawn.position()), 1.0f);
  EXPECT_NE(game.world().FindObjectOfType<UIGamePlay>(), nullptr);
  EXPECT_FALSE(manager.VehicleSpawnPoint->GetComponent<hud::NavigationElement>()->enabled());
  EXPECT_TRUE(HudNavigationSystemController::Instance->HUDNavigatioCanvasActive);
  EXPECT_EQ(vehicle::VehicleControllerSettings::BehaviorIndex(), 0);

  const auto spots = game.world().FindObjectsOfType<ModeTriggerController>();
  ASSERT_EQ(spots.size(), 4u);
  // The position in the list is compared with the story's enum value, so the lookups of spots[0]
  // and spots[1] below rest on this order.
  for (int s = 0; s < 4; ++s) EXPECT_EQ(static_cast<int>(spots[static_cast<size_t>(s)]->CurrentModeStories), s);
  // The Cargo spot lies straight ahead of the spawn.
  const engine::Vector3 ahead = physics::Normalized(spots[0]->transform().position() - spawn.position());
  // The dot product of two unit vectors is the cosine of their angle, so 0.95 allows about 18
  // degrees. From a spawn at (30, 0.3, -60) facing north to a spot at (30, 0, -30) it is nearly 1.
  EXPECT_GT(physics::Dot(ahead, spawn.rotation() * engine::Vector3{0, 0, 1}), 0.95f);

  auto* passenger = manager.ModeTaxiPeople->GetComponent<AIPeopleModeController>();
  ASSERT_NE(passenger, nullptr);
  EXPECT_TRUE(passenger->IdleActive);
  int shown = 0;
  for (auto* figure : manager.ModeTaxiPeople->transform().Children()) shown += figure->gameObject().activeSelf();
  EXPECT_EQ(shown, 1);
  EXPECT_LT(engine::Vector3::Distance(manager.ModeTaxiPeople->transform().position(),
                                      spots[1]->transform().position()),
            35);
}

TEST_F(ModeCitySceneTest, InDriftTheSpotsAndMarkersStayHiddenAndTheCarRunsTheDriftPreset) {
  CityModeManager& manager = Enter(true);
  EXPECT_TRUE(game.world().FindObjectsOfType<ModeTriggerController>().empty());
  // The plain search skips inactive objects and the one with true includes them, so the two counts
  // together show that the spots exist but are hidden.
  EXPECT_EQ(game.world().FindObjectsOfType<ModeTriggerController>(true).size(), 4u);
  for (const hud::NavigationElement* marker : game.world().FindObjectsOfType<hud::NavigationElement>(true)) {
    EXPECT_FALSE(marker->enabled());
  }
  EXPECT_EQ(vehicle::VehicleControllerSettings::BehaviorIndex(), 2);
  EXPECT_FALSE(manager.currentSaveLevelDatas);
}

}  // namespace
