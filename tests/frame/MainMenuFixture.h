#pragma once
// The game started up to its main menu: consent given, the start-up run until the main menu
// is on the screen layer and its intro has played.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "frame/UIManager.h"
#include "frame/UIPhotonMainMenu.h"
#include "frame/VehicleDatasetManager.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/ScreenReader.h"
#include "tests/support/GameFixture.h"

namespace testing_support {

class MainMenuFixture : public ::testing::Test {
 protected:
  GameFixture game;

  void SetUp() override {
    prefs::PlayerPrefs::SetString("PrivacyConfirm", "Accepted");
    game.LoadMenu();
    game.RunFrame();
    // Every car gets a model in the showroom.
    for (const auto& record : VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData) {
      const std::string path = "Vehicles/" + record.VehicleResourcesName;
      if (!game.world().resources().Exists(path)) game.world().resources().RegisterTemplate(path, [](engine::GameObject&) {});
    }
    ASSERT_TRUE(game.RunUntil([this] { return Menu() != nullptr; }, 60)) << "the main menu never showed";
    game.RunFor(1);
  }

  // The main menu on the screen layer, or nullptr.
  UIPhotonMainMenu* Menu() const {
    UIManager* manager = UIManager::Instance.get();
    engine::GameObject* layer = manager ? manager->UIPrefabCreateTransform.get() : nullptr;
    if (!layer) return nullptr;
    for (engine::Transform* child : layer->transform().Children()) {
      if (auto* menu = child->gameObject().GetComponent<UIPhotonMainMenu>(); menu && menu->isActiveAndEnabled()) {
        return menu;
      }
    }
    return nullptr;
  }

  static std::vector<engine::GameObject*> Layer(engine::Ref<engine::GameObject> UIManager::*layer) {
    UIManager* manager = UIManager::Instance.get();
    engine::GameObject* root = manager ? (manager->*layer).get() : nullptr;
    std::vector<engine::GameObject*> out;
    if (root) {
      for (engine::Transform* child : root->transform().Children()) out.push_back(&child->gameObject());
    }
    return out;
  }
  static std::vector<engine::GameObject*> Screens() { return Layer(&UIManager::UIPrefabCreateTransform); }
  static std::vector<engine::GameObject*> Popups() { return Layer(&UIManager::UIPopupPrefabCreateTransform); }

  // What the screen reader sees on the screen layer.
  static std::vector<std::string> ScreenTexts() { return ui::VisibleTexts(Screens()); }
  static std::vector<std::string> ButtonNames(const std::vector<engine::GameObject*>& roots) {
    std::vector<std::string> out;
    for (const ui::ButtonView& view : ui::VisibleButtons(roots)) out.push_back(view.name);
    return out;
  }

  // Presses a visible button of the current screen or popup as a player would.
  static bool Press(std::string_view name) {
    std::vector<engine::GameObject*> roots = Screens();
    for (engine::GameObject* popup : Popups()) roots.push_back(popup);
    return ui::PressButton(roots, name) == ui::ActionResult::Done;
  }

  // Design events sent since the given count of events.
  std::vector<std::string> EventsSince(size_t count) {
    const std::vector<std::string> all = game.analytics().DesignEventNames();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(count, all.size())), all.end()};
  }
  size_t EventCount() { return game.analytics().DesignEventNames().size(); }

  // Shows the main menu again (a press may have replaced or hidden it).
  void ReopenMenu() {
    UIManager::Instance->UIPopupDestroyPrefabTransform();
    UIManager::Instance->UICreatePrefabs(UIPrefabNames::MainMenu);
    game.RunFor(1);
    ASSERT_NE(Menu(), nullptr);
  }
};

}  // namespace testing_support
