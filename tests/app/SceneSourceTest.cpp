// The scene description the window draws, filled from a running game.
#include <gtest/gtest.h>

#include "app/SceneDescription.h"
#include "app/SceneSource.h"
#include "content/ModeStoriesTemplates.h"
#include "frame/VehicleManager.h"
#include "modes/CityModeManager.h"
#include "modes/ModeStoriesController.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/CityTestHelpers.h"

namespace {

// The first Cargo mission as shipped: its route line runs from the cargo car along the streets
// and lies on the road (its top at height 0), not in it.
TEST(SceneSourceTest, AMissionsRouteLineLiesOnTheRoad) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  ASSERT_TRUE(testing_support::EnterMissionCity(game));
  auto& cargo = ModeStoriesController::Instance->modeStories.modeStoriesCategory[static_cast<size_t>(ModeStoriesList::Cargo)];
  cargo.CurrentModeLevelIndex = 0;
  cargo.modeRule.saveLevelDatas[0] = content::DefaultModeStories().modeStoriesCategory[0].modeRule.saveLevelDatas[0];
  CityModeManager::Instance->UIModeCheck(ModeStoriesList::Cargo);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "AcceptButton"));
  ASSERT_TRUE(game.RunUntil([] { return CityModeManager::Instance->GameModeStartActive; }, 5));
  game.RunFor(1);

  app::SceneDescription scene;
  app::SceneSource(game.world()).Fill(scene);
  ASSERT_GE(scene.route.points.size(), 10u);
  for (const engine::Vector3& p : scene.route.points) {
    EXPECT_GT(p.y, 0.0f) << p.x << ", " << p.z;
    EXPECT_LT(p.y, 0.15f) << p.x << ", " << p.z;
  }
}

// The player's own car in the mission city has its driver seated; switched off, it has none.
TEST(SceneSourceTest, ThePlayersCarInTheMissionCityHasItsDriverSeated) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  ASSERT_TRUE(testing_support::EnterMissionCity(game));
  game.RunFor(1);
  auto seated = [&] {
    app::SceneDescription scene;
    app::SceneSource(game.world()).Fill(scene);
    int n = 0;
    for (const app::CarLook& car : scene.cars) n += car.driverSeated ? 1 : 0;
    return n;
  };
  EXPECT_EQ(seated(), 1);
  VehicleManager* car = CityModeManager::Instance->currentVehicleData.VehiclePrefab->GetComponent<VehicleManager>();
  ASSERT_NE(car, nullptr);
  car->DriverActivite(false);
  EXPECT_EQ(seated(), 0);
}

}  // namespace
