#pragma once
// The menu scene with its garage loaded and the main menu up, for the paint, skin, wrap and
// palette screens: opens them through the screen manager and reads the shown car.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "content/VehicleCatalogue.h"
#include "frame/AppValueController.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "garage/GarageManager.h"
#include "platform/engine/EnumName.h"
#include "platform/files/Files.h"
#include "platform/json/Json.h"
#include "platform/paint/MeshRenderer.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/ScreenReader.h"
#include "tests/support/GameFixture.h"

namespace paint_panel_test {

struct PaintPanelFixture : ::testing::Test {
  testing_support::GameFixture game;

  // Stores a collection in which the car shown first has this customization.
  template <class Change>
  void StoreShownCar(Change change) {
    const content::VehicleCatalogue& catalogue = content::BuiltInVehicleCatalogue();
    VehicleDataset stored = catalogue.saveVehicleDataset;
    stored.VehicleDatasetVersion = 3;
    ASSERT_FALSE(catalogue.VehicleSort.empty());
    for (VehicleData& r : stored.VehicleData) {
      if (r.vehicleID == catalogue.VehicleSort.front()) change(r.modification);
    }
    ASSERT_EQ(prefs::PlayerPrefs::SetString("VehicleDataset", json::Write(stored)), prefs::WriteStatus::Ok);
  }

  void StartGarage() {
    prefs::PlayerPrefs::SetString("PrivacyConfirm", "Accepted");
    game.LoadMenu();
    ASSERT_TRUE(game.RunUntil([] { return UILoading::Instance && UILoading::Instance->TargetSliderValue >= 1.0f; }, 40));
    ASSERT_TRUE(game.RunUntil([] { return Screen() && Screen()->name.rfind("MainMenu", 0) == 0; }, 40));
    game.RunFor(1);
    ASSERT_TRUE(GarageManager::Instance);
    ASSERT_TRUE(Entry().vehicleManager);
  }

  void SetMoney(int money) {
    AppValueController::Instance->MONEY = money;
    prefs::PlayerPrefs::SetInt("MONEY", money);
  }
  void SetGold(int gold) {
    AppValueController::Instance->GOLD = gold;
    prefs::PlayerPrefs::SetInt("GOLD", gold);
  }
  int Money() const { return prefs::PlayerPrefs::GetInt("MONEY"); }
  int Gold() const { return prefs::PlayerPrefs::GetInt("GOLD"); }

  void Open(UIPrefabNames id) {
    UIManager::Instance->UICreatePrefabs(id);
    game.RunFor(1);
  }

  static engine::GameObject* Screen() {
    if (!UIManager::Instance) return nullptr;
    engine::GameObject* layer = UIManager::Instance->UIPrefabCreateTransform.get();
    if (!layer || layer->transform().childCount() == 0) return nullptr;
    return &layer->transform().GetChild(0)->gameObject();
  }
  template <class T>
  static T* ScreenComponent() {
    engine::GameObject* screen = Screen();
    return screen ? screen->GetComponent<T>() : nullptr;
  }
  static engine::GameObject* Popup() {
    engine::GameObject* layer = UIManager::Instance->UIPopupPrefabCreateTransform.get();
    if (!layer || layer->transform().childCount() == 0) return nullptr;
    return &layer->transform().GetChild(0)->gameObject();
  }
  static bool PressPopup(std::string_view name) {
    engine::GameObject* popup = Popup();
    return popup && ui::PressButton(*popup, name) == ui::ActionResult::Done;
  }

  static GarageManager::CurrentVehicleData& Entry() {
    return GarageManager::Instance->VehicleDataList.at(static_cast<std::size_t>(GarageManager::Instance->VehicleIndex));
  }
  static VehicleManager& Car() { return *Entry().vehicleManager; }
  static std::string CarID() { return std::string(engine::EnumName(Entry().vehicleData.vehicleID)); }
  static const Modification& Stored() {
    for (const VehicleData& r : VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData) {
      if (r.vehicleID == Entry().vehicleData.vehicleID) return r.modification;
    }
    ADD_FAILURE() << "shown car not in the collection";
    static const Modification none;
    return none;
  }
  static std::shared_ptr<paint::Material> Body() { return Car().CarPaintMeshsExt->GetSharedMaterial(Car().CarPaintMeshsExtIndex); }
  static ColorShaderProperties& Working() {
    return VehicleDatasetManager::Instance->defaultModifications.colorSystem.currentColorShaderProperties;
  }

  static bool Press(std::string_view name) {
    engine::GameObject* screen = Screen();
    return screen && ui::PressButton(*screen, name) == ui::ActionResult::Done;
  }
  static bool Visible(std::string_view name) {
    engine::GameObject* screen = Screen();
    return screen && ui::FindButton(*screen, name) != nullptr;
  }

  static std::string DecalFile() { return "DecalSavedOutput/Decal_" + CarID() + ".jpg"; }
  static std::string StatesKey() { return "DecalStates_" + CarID(); }
  // A saved decal: the record in decal mode, an image file and a decal-state value.
  void StoreDecal(Modification& m) {
    m.ColorPaintActive = false;
    m.ColorSkinActive = false;
    m.ColorDecalActive = true;
  }
  void WriteDecalFiles() {
    ASSERT_EQ(files::WriteFileAtomic(DecalFile(), "\xFF\xD8\xFF\xD9"), files::Status::Ok);
    prefs::PlayerPrefs::SetString(StatesKey(), "{\"decalState\":[]}");
  }
};

}  // namespace paint_panel_test
