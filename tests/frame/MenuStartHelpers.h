#pragma once
// A started game for screen tests: the menu scene's start-up run up to its first screen.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "frame/UIManager.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/ScreenReader.h"
#include "tests/support/GameFixture.h"

namespace menu_start {

// Loads the menu scene and runs until the start-up has asked for its first screen or popup,
// then a second more so that it (and any popup after it) is shown.
inline bool RunToFirstScreen(testing_support::GameFixture& game) {
  game.LoadMenu();
  game.RunFrame();
  const bool asked = game.RunUntil(
      [] {
        UIManager* ui = UIManager::Instance.get();
        return ui && (ui->UIAnimationActive || ui->UIPopupAnimationActive);
      },
      30);
  game.RunFor(1);
  return asked;
}

// A start-up with the consent already given: the main menu is the first screen.
inline bool StartAccepted(testing_support::GameFixture& game) {
  prefs::PlayerPrefs::SetString("PrivacyConfirm", "Accepted");
  return RunToFirstScreen(game);
}

inline engine::GameObject* FirstChild(const engine::Ref<engine::GameObject>& layer) {
  engine::GameObject* l = layer.get();
  if (!l || l->transform().childCount() == 0) return nullptr;
  return &l->transform().GetChild(0)->gameObject();
}

// The current popup and screen.
inline engine::GameObject* Popup() {
  return UIManager::Instance ? FirstChild(UIManager::Instance->UIPopupPrefabCreateTransform) : nullptr;
}
inline engine::GameObject* Screen() {
  return UIManager::Instance ? FirstChild(UIManager::Instance->UIPrefabCreateTransform) : nullptr;
}

inline std::vector<std::string> TextsOf(engine::GameObject* root) {
  return root ? ui::VisibleTexts(*root) : std::vector<std::string>{};
}

inline bool Shows(engine::GameObject* root, std::string_view text) {
  const auto texts = TextsOf(root);
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

inline bool PressIn(engine::GameObject* root, std::string_view key) {
  return root && ui::PressButton(*root, key) == ui::ActionResult::Done;
}

// How many design events of exactly that name were sent.
inline int CountSent(testing_support::GameFixture& game, std::string_view name) {
  const auto names = game.analytics().DesignEventNames();
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

}  // namespace menu_start
