#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/AppValueController.h"
#include "frame/AutoQualityDetect.h"
#include "frame/UILoading.h"
#include "frame/VehicleDatasetManager.h"
#include "garage/GarageManager.h"
#include "tests/support/GameFixture.h"

namespace {

using testing_support::GameFixture;

// A start-up until its car wait is over and the garage has begun; every car gets a model.
struct GarageLoadTest : ::testing::Test {
  std::vector<float> targets;

  // Starts the menu scene and gives every car of the collection a model.
  void RegisterCarModels(GameFixture& game) {
    game.LoadMenu();
    game.RunFrame();
    for (const auto& record : VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData) {
      game.world().resources().RegisterTemplate("Vehicles/" + record.VehicleResourcesName,
                                                [](engine::GameObject&) {});
    }
  }

  void RunGarage(GameFixture& game) {
    game.RunUntil(
        [&] {
          const float v = UILoading::Instance->TargetSliderValue;
          if (targets.empty() || targets.back() != v) targets.push_back(v);
          return v >= 1.0f;
        },
        30);
  }

  int LoadedModels() const {
    int n = 0;
    for (const auto& entry : GarageManager::Instance->VehicleDataList) n += entry.VehiclePrefab ? 1 : 0;
    return n;
  }
};

TEST_F(GarageLoadTest, EveryCarModelRaisesTheBarByItsShareOfTheHalf) {
  GameFixture game;
  RegisterCarModels(game);
  RunGarage(game);
  const auto cars = VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData.size();
  ASSERT_GT(cars, 1u);
  ASSERT_EQ(GarageManager::Instance->VehicleDataList.size(), cars);
  EXPECT_EQ(LoadedModels(), static_cast<int>(cars));
  ASSERT_GE(targets.size(), 3u);
  EXPECT_FLOAT_EQ(targets[0], 0.5f);
  EXPECT_NEAR(targets[1] - targets[0], 0.5f / static_cast<float>(cars), 1e-5f);
  EXPECT_EQ(targets.size(), cars + 1);  // one half, a step per car, reaching 1 with the last
  EXPECT_NEAR(targets[targets.size() - 2], 1.0f - 0.5f / static_cast<float>(cars), 1e-4f);
  int owned = 0;
  for (const auto& r : VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData) owned += r.isBuy ? 1 : 0;
  EXPECT_EQ(AppValueController::Instance->CarHaveCount, owned);
}

TEST_F(GarageLoadTest, AVeryLowDeviceLoadsOnlyTheSelectedCar) {
  GameFixture game({.screenWidth = 1080, .screenHeight = 720, .memoryMB = 4000});
  RegisterCarModels(game);
  RunGarage(game);
  EXPECT_TRUE(AutoQualityDetect::Instance->veryLowDeviceActive);
  EXPECT_EQ(LoadedModels(), 1);
  const int selected = VehicleDatasetManager::Instance->GetSelectedVehicleIndex();
  EXPECT_TRUE(GarageManager::Instance->VehicleDataList[static_cast<size_t>(selected)].VehiclePrefab);
}

TEST_F(GarageLoadTest, LowMemoryDuringTheLoadDropsTheModelsAndKeepsTheSelectedOne) {
  GameFixture game;
  RegisterCarModels(game);
  game.RunUntil([&] { return UILoading::Instance->TargetSliderValue > 0.5f; }, 30);
  AppValueController::Instance->LowMemoryWarning = true;
  RunGarage(game);
  game.RunFrame();  // removed models go at the end of the frame
  EXPECT_EQ(LoadedModels(), 1);
  int live = 0;
  for (engine::GameObject* root : game.world().Roots()) live += root->name.ends_with("(Clone)") ? 1 : 0;
  EXPECT_EQ(live, static_cast<int>(content::ManagerTemplatePaths().size()) + 1);
}

}  // namespace
