#include <gtest/gtest.h>

#include <cmath>

#include "driving/PathLineCreator.h"
#include "frame/AppValueController.h"
#include "modes/CityManager.h"
#include "modes/EnvironmentalController.h"
#include "modes/TrafficLightsController.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/GameFixture.h"

namespace {

// The parking city as a career level loads it: its traffic, lights and route line.
struct ParkingCityExtrasTest : ::testing::Test {
  testing_support::GameFixture game;
  CityManager* city = nullptr;

  void SetUp() override {
    ASSERT_TRUE(menu_start::StartAccepted(game));
    AppValueController::Instance->LoadScene(AppValueController::Instance->SceneCityIndex);
    ASSERT_TRUE(game.RunUntil(
        [] {
          const CityManager* c = CityManager::Instance.get();
          return c && c->currentVehicleData.VehiclePrefab && !c->GameSetupActive();
        },
        30));
    city = CityManager::Instance.get();
  }
};

TEST_F(ParkingCityExtrasTest, TrafficDrivesRoundThePlayerAndTheLightsCycle) {
  auto* traffic = game.world().FindObjectOfType<EnvironmentalController>();
  ASSERT_NE(traffic, nullptr);
  game.RunFor(5);
  int on = 0;
  const engine::Vector3 player = city->currentVehicleData.VehiclePrefab->transform().position();
  for (const auto& car : traffic->prefabLists) {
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
    if (arrow->activeSelf()) last = arrow.get();
  }
  ASSERT_NE(last, nullptr);
  const engine::GameObject* spot = city->ParkTriggerControllerInScene.get();
  ASSERT_NE(spot, nullptr);
  EXPECT_NEAR(last->transform().position().x, spot->transform().position().x, 1e-3);
  EXPECT_NEAR(last->transform().position().z, spot->transform().position().z, 1e-3);
  const engine::Vector3 a = last->transform().rotation() * engine::Vector3{0, 0, 1};
  const engine::Vector3 b = spot->transform().rotation() * engine::Vector3{0, 0, 1};
  EXPECT_NEAR(std::atan2(a.x, a.z), std::atan2(b.x, b.z), 0.02f);
}

}  // namespace
