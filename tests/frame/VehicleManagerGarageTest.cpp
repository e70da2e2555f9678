// The garage shows every car with its saved look.
#include <gtest/gtest.h>

#include "frame/VehicleCatalogue.h"
#include "frame/UILoading.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "garage/GarageManager.h"
#include "platform/json/Json.h"
#include "platform/paint/MeshRenderer.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/GameFixture.h"

namespace {

// Stores a dataset with one customised car, loads the menu, and checks the cars the garage lists
// against their records. The dataset has to be in PlayerPrefs before LoadMenu, so that start-up
// can read it. The test waits for UILoading's slider to fill, then walks GarageManager's
// VehicleDataList, where an entry pairs a record with its VehicleManager. The changed car is
// checked by skin texture and spoiler, the others by colour and an empty spoiler mount.
TEST(VehicleManagerGarageTest, EveryGarageModelShowsItsSavedLookWithoutTheDriversBody) {
  testing_support::GameFixture game;
  // A previous run left the first car with a spoiler and a skin.
  VehicleDataset stored = content::BuiltInVehicleCatalogue().saveVehicleDataset;
  stored.VehicleDatasetVersion = 3;
  // Points into stored, so the edits below land in the dataset that is written out; it stays null
  // if the catalogue lacks the car.
  VehicleData* first = nullptr;
  for (VehicleData& car : stored.VehicleData) {
    if (car.vehicleID == VehicleID::ALVESSA_PICO_2012) first = &car;
  }
  ASSERT_NE(first, nullptr);
  first->modification.CurrentSpoilerName = "Spoiler_4";
  first->modification.ColorPaintActive = false;
  first->modification.ColorSkinActive = true;
  first->modification.CurrentColorName = "GoldColor14Paint";
  ASSERT_EQ(prefs::PlayerPrefs::SetString("VehicleDataset", json::Write(stored)), prefs::WriteStatus::Ok);

  game.LoadMenu();
  ASSERT_TRUE(game.RunUntil([] { return UILoading::Instance && UILoading::Instance->TargetSliderValue >= 1.0f; }, 40));
  // A car starts with its driver's body still shown and hides it a moment later, so a full slider
  // alone is too early for the DriverParent check.
  game.RunFor(0.2);

  ASSERT_TRUE(GarageManager::Instance);
  const auto& entries = GarageManager::Instance->VehicleDataList;
  ASSERT_FALSE(entries.empty());
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.vehicleName);
    ASSERT_TRUE(entry.vehicleManager);
    VehicleManager& car = *entry.vehicleManager;
    EXPECT_EQ(car.vehicleID, entry.vehicleData.vehicleID);
    EXPECT_EQ(car.CarPaintMeshsExt->GetSharedMaterial(car.CarPaintMeshsExtIndex), car.currentMat);
    EXPECT_FALSE(car.driverInVehicleController->DriverParent->activeSelf());
    if (entry.vehicleData.vehicleID == VehicleID::ALVESSA_PICO_2012) {
      EXPECT_EQ(car.currentMat->GetTexture("_MainTex")->name, "GoldColor14Paint");
      ASSERT_EQ(car.SpoilerParent->transform().childCount(), 1);
      EXPECT_EQ(car.SpoilerParent->transform().GetChild(0)->gameObject().name, "Spoiler_4(Clone)");
    } else {
      EXPECT_EQ(car.currentMat->GetColor("_Color"), entry.vehicleData.modification.currentColorMainColor);
      EXPECT_EQ(car.SpoilerParent->transform().childCount(), 0);
    }
  }
}

}  // namespace
