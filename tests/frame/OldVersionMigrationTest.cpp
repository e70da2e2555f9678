/*
 * Starts the game on a store as an earlier version left it and checks what the version clean-up
 * does. The tests write keys through PlayerPrefs, put a version under AppVersionControl, run to
 * the first screen or popup, then read the store, the sent events and the log. A version of 300 or
 * 250 triggers the clean-up and the update popup, while a higher, unreadable or missing one leaves
 * the store alone and leads to the main menu. The last test calls the version parser directly. The
 * fixture has to exist before the keys are written, because they are read back through its store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "frame/AppStartActivityManager.h"
#include "frame/UIManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/GameFixture.h"

namespace {

using prefs::PlayerPrefs;
using testing_support::GameFixture;

// Runs a start from the menu load until the first screen or popup has been shown.
void StartToFirstScreen(GameFixture& game) {
  // No date: the store is seen as the clean-up leaves it, before any day's checks.
  game.UseTimeService();
  game.LoadMenu();
  game.RunFrame();
  // Stops at the first of the three events or at the limit of 30. The result is not checked here,
  // so a start that reaches none of them shows up in the callers' own expectations.
  game.RunUntil([&] { return game.Sent("Counter_UI_Start:UIPopupAppUpdateInfo") ||
                             game.Sent("Counter_UI_Start:PrivacyPolicy") || game.Sent("Counter_UI_Start:MainMenu"); },
                30);
}

// A store of an old version: progress, settings and keys the clean-up drops.
void WriteOldStore() {
  PlayerPrefs::SetString("FIRSTRUNAPP", "active");
  PlayerPrefs::SetInt("ScreenWidth", 2400);
  PlayerPrefs::SetInt("ScreenHeight", 1080);
  PlayerPrefs::SetInt("MONEY", 777);
  PlayerPrefs::SetInt("GOLD", 42);
  PlayerPrefs::SetString("SoundIndex", "0");
  PlayerPrefs::SetString("ParkSystemData", "{\"parkSystemName\":\"old\"}");
  PlayerPrefs::SetInt("LevelIndex", 17);
  // With the consent already given, a start without the clean-up goes to the main menu instead of
  // the consent screen.
  PlayerPrefs::SetString("PrivacyConfirm", "Accepted");
  // The later tests use this key as the marker: gone means the clean-up ran, present means it did
  // not.
  PlayerPrefs::SetString("RentDriveActive_ALVESSA_PICO_2012", "2020-01-01");
  PlayerPrefs::SetString("LuckyWheelGiftOneTime", "1");
  PlayerPrefs::SetString("Instagram", "1");
}

TEST(OldVersionMigrationTest, Version300KeepsExactlyTheProgressKeysAndOpensOnlyTheUpdatePopup) {
  GameFixture game;
  WriteOldStore();
  PlayerPrefs::SetString("AppVersionControl", "300");
  StartToFirstScreen(game);

  // The expected list comes from the manager's own table, so a key added there is expected here
  // too. Comparing the whole lists catches a leftover key as well as a lost one, and the sort is
  // needed because the comparison depends on order.
  std::vector<std::string> expected;
  for (const auto& kept : AppStartActivityManager::kKeptKeys) expected.emplace_back(kept.key);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(game.store().Keys(), expected);

  auto& store = game.store();
  EXPECT_EQ(store.GetInt("MONEY"), 777);
  EXPECT_EQ(store.GetInt("GOLD"), 42);
  EXPECT_EQ(store.GetInt("ScreenWidth"), 2400);
  EXPECT_EQ(store.GetString("SoundIndex"), "0");
  EXPECT_EQ(store.GetInt("LevelIndex"), 17);
  EXPECT_EQ(store.GetString("ParkSystemData"), "{\"parkSystemName\":\"old\"}");
  EXPECT_EQ(store.GetString("PrivacyConfirm"), "Accepted");
  // Keys that were missing come back as 0 or empty, of their kind.
  EXPECT_EQ(store.TypeOf("DayCount"), prefs::ValueType::Int);
  // WriteOldStore never sets DayCount or DaySave, so these values can only come from the start
  // itself. The type is checked separately from the value.
  EXPECT_EQ(store.GetInt("DayCount"), 0);
  EXPECT_EQ(store.TypeOf("DaySave"), prefs::ValueType::String);
  EXPECT_EQ(store.GetString("DaySave"), "");

  // StartToFirstScreen returns at the first event, so the extra time lets a main menu or consent
  // screen that wrongly follows the popup show itself.
  game.RunFor(1);
  EXPECT_TRUE(game.Sent("Counter_UI_Start:UIPopupAppUpdateInfo"));
  EXPECT_FALSE(game.Sent("Counter_UI_Start:MainMenu"));
  EXPECT_FALSE(game.Sent("Counter_UI_Start:PrivacyPolicy"));
}

TEST(OldVersionMigrationTest, OtherVersionTextsAndNoKeyLeaveTheStoreAsItIs) {
  // An empty version means the key is not written at all, and a null log means that no log text is
  // expected.
  struct Case {
    std::optional<std::string> version;
    const char* log;
  };
  // The first two texts are read as numbers above 300, the next three are refused as numbers.
  // Together with the test above, 300 is cleaned up and 300.5 is not.
  const Case cases[] = {
      {"300.5", "APPVERSION->300.5"}, {"301", "APPVERSION->301"}, {"abc", "is not a number"},
      {"nan", "is not a number"},     {"300abc", "is not a number"}, {std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    const std::string label = c.version.value_or("(no key)");
    GameFixture game;
    WriteOldStore();
    if (c.version) PlayerPrefs::SetString("AppVersionControl", *c.version);
    StartToFirstScreen(game);
    EXPECT_TRUE(game.store().HasKey("RentDriveActive_ALVESSA_PICO_2012")) << label;
    // Holds in both directions: a stored version is not removed, and a missing one is not written
    // by the start.
    EXPECT_EQ(game.store().HasKey("AppVersionControl"), c.version.has_value()) << label;
    EXPECT_TRUE(game.Sent("Counter_UI_Start:MainMenu")) << label;
    EXPECT_FALSE(game.Sent("Counter_UI_Start:UIPopupAppUpdateInfo")) << label;
    if (c.log) {
      EXPECT_TRUE(game.log().Contains(c.log)) << label;
    }
    // Only the versions that were read as numbers get this second line; for 301 both
    // "APPVERSION->301" and the user line must be in the log.
    if (c.log && std::string_view(c.log).starts_with("APPVERSION->")) {
      EXPECT_TRUE(game.log().Contains("APPVERSION-> NEW OR UPDATED USER")) << label;
    }
  }
}

TEST(OldVersionMigrationTest, AStoredNumberIsTakenAsTheVersion) {
  GameFixture game;
  WriteOldStore();
  // The version is stored as an int here, not as text, and must still be compared: 250 is below
  // 300, so the clean-up runs.
  PlayerPrefs::SetInt("AppVersionControl", 250);
  StartToFirstScreen(game);
  EXPECT_FALSE(game.store().HasKey("RentDriveActive_ALVESSA_PICO_2012"));
  EXPECT_FALSE(game.store().HasKey("AppVersionControl"));
  EXPECT_TRUE(game.Sent("Counter_UI_Start:UIPopupAppUpdateInfo"));
}

TEST(OldVersionMigrationTest, TheVersionIsTheWholeTextWithEitherDecimalSeparator) {
  struct Case {
    const char* text;
    device::SystemLanguage language;
    // Empty when the text must be refused.
    std::optional<float> value;
  };
  // German accepts both "300,5" and "300.5", English only the point. Grouping, surrounding spaces,
  // exponents and the words for infinity and not-a-number are refused, so a text is never read in
  // part.
  const Case cases[] = {
      {"300", device::SystemLanguage::English, 300.0f},
      {"300.5", device::SystemLanguage::English, 300.5f},
      {"300,5", device::SystemLanguage::German, 300.5f},
      {"300.5", device::SystemLanguage::German, 300.5f},
      {"2.1", device::SystemLanguage::Turkish, 2.1f},
      {"-1", device::SystemLanguage::English, -1.0f},
      {"300,5", device::SystemLanguage::English, std::nullopt},
      {"1.000,5", device::SystemLanguage::German, std::nullopt},
      {"", device::SystemLanguage::English, std::nullopt},
      {" 300", device::SystemLanguage::English, std::nullopt},
      {"300 ", device::SystemLanguage::English, std::nullopt},
      {"inf", device::SystemLanguage::English, std::nullopt},
      {"NaN", device::SystemLanguage::English, std::nullopt},
      {"1e3", device::SystemLanguage::English, std::nullopt},
      {"3.0.0", device::SystemLanguage::English, std::nullopt},
  };
  for (const Case& c : cases) {
    // ParseAppVersion takes only the text, so the language has to reach it through the fixture,
    // which must stay alive during the call.
    GameFixture game({.language = c.language});
    EXPECT_EQ(AppStartActivityManager::ParseAppVersion(c.text), c.value) << '"' << c.text << '"';
  }
  GameFixture game;
  // Sixty nines are about 1e60, while a float ends near 3.4e38; the result must be empty and not
  // infinity.
  EXPECT_EQ(AppStartActivityManager::ParseAppVersion(std::string(60, '9')), std::nullopt) << "beyond a float";
}

}  // namespace
