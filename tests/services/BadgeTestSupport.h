/*
 * Puts a chosen badge list in place of the default one and reads back the places where a badge
 * change shows: the live list, the stored preference, the uploads, the banners and the balances.
 * UseDefaultList has to come before Start, since the template is what the manager is built from
 * when the menu scene loads. Badges and Live dereference the manager's instance without a check,
 * so they need a Start that brought it up.
 */
#pragma once
// A started game whose badge manager carries a chosen default list.
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "frame/AppValueEconomy.h"
#include "frame/NotificationManager.h"
#include "platform/engine/EnumName.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/AchievementManager.h"
#include "services/PlayfabManager.h"
#include "tests/support/GameFixture.h"

namespace badge_test {

// The enum's own name serves as both entry name and picture name, so a test can look for
// "BadgeCartel" without a second table.
inline Achievements Badge(AchievementsID id, int target, bool gold = false, int reward = 100, int counter = 0,
                          bool completed = false) {
  const std::string name(engine::EnumName(id));
  return {name, id, target, gold, reward, name, counter, completed};
}

inline AchievementDataset List(std::vector<Achievements> entries) { return {"Test", std::move(entries)}; }

// Replaces the manager's template so that it starts from `defaults`.
inline void UseDefaultList(testing_support::GameFixture& game, AchievementDataset defaults) {
  // The list is captured by value because the template runs later, when this call's parameter is
  // gone.
  game.world().resources().RegisterTemplate(std::string(content::paths::AchievementManager),
                                            [defaults](engine::GameObject& root) {
                                              root.AddComponent<AchievementManager>().saveAchievementDataset =
                                                  defaults;
                                            });
}

// Loads the menu scene and runs until the badge list is loaded.
inline void Start(testing_support::GameFixture& game) {
  game.LoadMenu();
  // The instance is tested first, as the scene may not have built the manager in the early frames.
  game.RunUntil([] { return AchievementManager::Instance && AchievementManager::Instance->loaded(); }, 5);
}

inline AchievementManager& Badges() { return *AchievementManager::Instance; }
inline const std::vector<Achievements>& Live() { return AchievementManager::Instance->currentAchievementDataset.achievements; }

inline AchievementDataset Stored() {
  AchievementDataset read;
  json::Read(prefs::PlayerPrefs::GetString("AchievementDataset"), read);
  return read;
}

// The badge texts the backend was sent, in order.
inline std::vector<std::string> BadgeUploads() {
  std::vector<std::string> out;
  if (!PlayfabManager::Instance) return out;
  for (const auto& upload : PlayfabManager::Instance->sentUserData) {
    if (upload.keyID == "AchievementDataset") out.push_back(upload.data);
  }
  return out;
}

inline std::vector<Notifications> Banners() {
  // Returns a copy, so banners taken here survive a later clear of the manager's list.
  return NotificationManager::Instance ? NotificationManager::Instance->notifications : std::vector<Notifications>{};
}

inline void SetBalances(int money, int gold) {
  // Balances go to both the live object and the preferences, so the two agree whichever one is
  // read next.
  AppValueEconomy& values = *AppValueEconomy::Held();
  values.MONEY = money;
  values.GOLD = gold;
  prefs::PlayerPrefs::SetInt("MONEY", money);
  prefs::PlayerPrefs::SetInt("GOLD", gold);
}

}  // namespace badge_test
