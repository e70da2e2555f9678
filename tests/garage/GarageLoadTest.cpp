/*
 * Starts the menu scene, follows the loading bar while the garage loads its cars, and checks which
 * models are left. The car records exist only once the menu has run a frame, and the models must
 * be registered before the garage asks for them, so RegisterCarModels comes before RunGarage. The
 * garage either keeps a model for every car or works with one car at a time; a very low device, a
 * low memory warning and a tap on a card each lead to the second way, where changing the car
 * replaces the model.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/AppValueFlags.h"
#include "frame/AutoQualityDetect.h"
#include "frame/UILoading.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/UIManager.h"
#include "garage/CameraRotate.h"
#include "garage/GarageManager.h"
#include "tests/support/GameFixture.h"

namespace {

using testing_support::GameFixture;

// A start-up until its car wait is over and the garage has begun; every car gets a model.
struct GarageLoadTest : ::testing::Test {
  // The bar's target values in the order RunGarage saw them, with a value that stays the same over
  // several frames kept once.
  std::vector<float> targets;

  // Starts the menu scene and gives every car of the collection a model.
  void RegisterCarModels(GameFixture& game) {
    // One frame after loading, the dataset manager holds the collection whose resource names are
    // needed below.
    game.LoadMenu();
    game.RunFrame();
    for (const auto& record : VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData) {
      game.world().resources().RegisterTemplate("Vehicles/" + record.VehicleResourcesName,
                                                [](engine::GameObject&) {});
    }
  }

  void RunGarage(GameFixture& game) {
    // Stops as soon as the bar's target reaches 1, or at the limit of 30. The outcome is not
    // asserted here, so tests that depend on a full bar check it themselves.
    game.RunUntil(
        [&] {
          const float v = UILoading::Instance->TargetSliderValue;
          if (targets.empty() || targets.back() != v) targets.push_back(v);
          return v >= 1.0f;
        },
        30);
  }

  // Exactly one live model: the one of `index`, shown at the garage position.
  void ExpectOnlyModel(int index) const {
    EXPECT_EQ(LoadedModels(), 1);
    const auto& entry = GarageManager::Instance->VehicleDataList.at(static_cast<size_t>(index));
    ASSERT_TRUE(entry.VehiclePrefab);
    EXPECT_TRUE(entry.VehiclePrefab->activeSelf());
    EXPECT_EQ(entry.VehiclePrefab->transform().position(), (engine::Vector3{0, 1, 0}));
    EXPECT_EQ(entry.vehicleName, entry.vehicleData.VehicleName);
  }

  // Counts hidden models too, since the active state is not looked at.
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
  // The cars share the second half of the bar evenly. With 10 cars a step would be 0.05, and the
  // values would run 0.5, 0.55 and so on to 1, eleven in all.
  EXPECT_NEAR(targets[1] - targets[0], 0.5f / static_cast<float>(cars), 1e-5f);
  EXPECT_EQ(targets.size(), cars + 1);  // one half, a step per car, reaching 1 with the last
  EXPECT_NEAR(targets[targets.size() - 2], 1.0f - 0.5f / static_cast<float>(cars), 1e-4f);
  int owned = 0;
  for (const auto& r : VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData) owned += r.isBuy ? 1 : 0;
  EXPECT_EQ(AppValueFlags::Held()->CarHaveCount, owned);
}

TEST_F(GarageLoadTest, AVeryLowDeviceLoadsOnlyTheSelectedCar) {
  // This screen and memory size is what makes the start-up mark the device as very low, which is
  // checked below.
  GameFixture game({.screenWidth = 1080, .screenHeight = 720, .memoryMB = 4000});
  RegisterCarModels(game);
  RunGarage(game);
  EXPECT_TRUE(AutoQualityDetect::Instance->veryLowDeviceActive);
  game.RunFor(0.5);  // the closing step-0 change makes the model again, visible
  ExpectOnlyModel(VehicleDatasetManager::Instance->GetSelectedVehicleIndex());
}

TEST_F(GarageLoadTest, LowMemoryDuringTheLoadDropsTheModelsAndKeepsTheSelectedOne) {
  GameFixture game;
  RegisterCarModels(game);
  // The bar stands at 0.5 before the first car, so a value above it means the load is under way
  // and the warning arrives in the middle of it.
  game.RunUntil([&] { return UILoading::Instance->TargetSliderValue > 0.5f; }, 30);
  AppValueFlags::Held()->LowMemoryWarning = true;
  RunGarage(game);
  EXPECT_GE(UILoading::Instance->TargetSliderValue, 1.0f);
  game.RunFor(1);  // the one-car start goes on without the start-up waiting for it
  ExpectOnlyModel(VehicleDatasetManager::Instance->GetSelectedVehicleIndex());
  int live = 0;
  // Looks through the world's root objects and not the garage list, because a model dropped from
  // the list but never destroyed would be missed by LoadedModels. What may remain is one clone for
  // each manager template plus the selected car.
  for (engine::GameObject* root : game.world().Roots()) live += root->name.ends_with("(Clone)") ? 1 : 0;
  EXPECT_EQ(live, static_cast<int>(content::ManagerTemplatePaths().size()) + 1);
}

TEST_F(GarageLoadTest, ACardTapLeavesOnlyTheTappedCarAndBrowsingThenLoadsTheNextOne) {
  GameFixture game;
  RegisterCarModels(game);
  RunGarage(game);
  GarageManager& garage = *GarageManager::Instance;
  ASSERT_FALSE(garage.LowDeviceModeActive());
  // With true the number is the car's own index; the browse steps further down pass false and a
  // step.
  garage.StartCoroutine(garage.LowDeviceVehicleChange(5, true));
  game.RunFor(0.2);
  EXPECT_EQ(garage.VehicleIndex, 5);
  ExpectOnlyModel(5);
  EXPECT_TRUE(garage.LowDeviceModeActive());

  // The shop's browse step on a device not flagged very-low: the next car is loaded instead of
  // shown, so a car stays on screen.
  garage.VehicleChange(1);
  game.RunFor(0.2);
  EXPECT_EQ(garage.VehicleIndex, 6);
  ExpectOnlyModel(6);
}

TEST_F(GarageLoadTest, OneCarStepsWrapAndTakeTheCurrentRecords) {
  GameFixture game({.screenWidth = 1080, .screenHeight = 720, .memoryMB = 4000});
  RegisterCarModels(game);
  RunGarage(game);
  game.RunFor(0.5);
  GarageManager& garage = *GarageManager::Instance;
  const int last = static_cast<int>(garage.VehicleDataList.size()) - 1;
  // Starts from a known car: from 0 a step of -1 wraps to the last one, and from there a step of 2
  // lands on 0, not on 1.
  garage.StartCoroutine(garage.LowDeviceVehicleChange(0, true));
  game.RunFor(0.2);
  garage.StartCoroutine(garage.LowDeviceVehicleChange(-1, false));
  game.RunFor(0.2);
  EXPECT_EQ(garage.VehicleIndex, last);
  ExpectOnlyModel(last);
  garage.StartCoroutine(garage.LowDeviceVehicleChange(2, false));
  game.RunFor(0.2);
  EXPECT_EQ(garage.VehicleIndex, 0);
  ExpectOnlyModel(0);
}

TEST_F(GarageLoadTest, AMissingCarModelIsSkippedAndTheBarStillFills) {
  GameFixture game;
  game.LoadMenu();
  game.RunFrame();
  auto& records = VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData;
  ASSERT_GT(records.size(), 2u);
  // The records are held by reference, so the garage sees the changed name, for which no model
  // exists. It has to be changed before RunGarage loads the cars.
  records[1].VehicleResourcesName = "NoSuchCar";
  const std::string missing = "Vehicles/NoSuchCar";
  RunGarage(game);
  // The missing car still adds its share to the bar; without it the target would stop short of 1
  // and the start-up would go on waiting.
  EXPECT_FLOAT_EQ(UILoading::Instance->TargetSliderValue, 1.0f);
  EXPECT_EQ(LoadedModels(), static_cast<int>(records.size()) - 1);
  EXPECT_FALSE(GarageManager::Instance->VehicleDataList[1].VehiclePrefab);
  EXPECT_TRUE(game.log().Contains("LoadVehicle -> GarageManager -> " + missing));
}

TEST_F(GarageLoadTest, TheMenuHoldsTheOrbitAtThePresetAndTheFreeCameraScreenMarksItself) {
  GameFixture game;
  RegisterCarModels(game);
  RunGarage(game);
  game.RunFor(4);  // the first screen is up
  GarageManager& garage = *GarageManager::Instance;
  CameraRotate* orbit = garage.Orbit();
  ASSERT_NE(orbit, nullptr);
  garage.SetSceneCameraSetting(CameraPositionsID::CameraMenu);
  game.RunFor(5);
  // Equal minimum and maximum distances leave no room to zoom. The camera eases toward 14, hence
  // the five seconds before the check and the tolerance on the real distance.
  EXPECT_EQ(orbit->targetMinDistance, 14.0f);
  EXPECT_EQ(orbit->targetMaxDistance, 14.0f);
  EXPECT_NEAR(engine::Vector3::Distance(orbit->transform().position(), orbit->targetObject->transform().position()),
              14.0f, 0.05f);

  UIManager::Instance->UICreatePrefabs(UIPrefabNames::MenuCameraFree);
  game.RunFor(1);
  EXPECT_TRUE(game.Sent("Counter_UI_Start:MenuCameraFree"));
  EXPECT_TRUE(garage.CameraFreeUIActive);
}

}  // namespace
