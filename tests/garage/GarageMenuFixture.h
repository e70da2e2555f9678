#pragma once
// The menu scene with its garage loaded and the main menu shown, for the garage screens:
// opens screens through the screen manager and reads the shown car.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "frame/AppValueEconomy.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "garage/GarageManager.h"
#include "platform/engine/EnumName.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/ScreenReader.h"
#include "tests/support/GameFixture.h"

namespace garage_menu_test {

struct GarageMenuFixture : ::testing::Test {
  testing_support::GameFixture game;

  // Runs the start-up until the garage has its cars and the main menu is up.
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
    AppValueEconomy::Held()->MONEY = money;
    prefs::PlayerPrefs::SetInt("MONEY", money);
  }
  int Money() const { return prefs::PlayerPrefs::GetInt("MONEY"); }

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

  // The shown car's garage entry and the stored record of that car.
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

  // Presses a visible button of the current screen by object name; false when there is none.
  static bool Press(std::string_view name) {
    engine::GameObject* screen = Screen();
    return screen && ui::PressButton(*screen, name) == ui::ActionResult::Done;
  }
  static bool Visible(std::string_view name) {
    engine::GameObject* screen = Screen();
    return screen && ui::FindButton(*screen, name) != nullptr;
  }
};

}  // namespace garage_menu_test
