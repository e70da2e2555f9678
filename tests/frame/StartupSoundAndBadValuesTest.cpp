/*
 * Runs the real start-up from the menu scene and checks two things: how it silences sounds while
 * it waits, and how it copes with stored values of the wrong type or range. Each test writes its
 * stored values before loading the menu, because the start-up reads them from there, and then runs
 * game time until a first screen is reported. The silence must never reach the stored sound
 * switch, and no malformed value may keep the first screen from appearing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/AppStartActivityManager.h"
#include "frame/AppValueEconomy.h"
#include "frame/AppValueFlags.h"
#include "frame/SoundManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/GameFixture.h"

namespace {

using prefs::PlayerPrefs;
using testing_support::GameFixture;

// Either screen counts as the end of the start-up, because the stored privacy consent decides
// which one opens. It looks for a sent event, not for a screen that is open at the moment.
bool FirstScreenShown(GameFixture& game) {
  return game.Sent("Counter_UI_Start:PrivacyPolicy") || game.Sent("Counter_UI_Start:MainMenu");
}

TEST(StartupSoundTest, TheCarWaitSilencesEverySoundWithoutStoringOverTheSwitch) {
  GameFixture game;
  game.LoadMenu();
  game.RunFrame();
  SoundManager& sound = *SoundManager::Instance;
  // Four seconds lie inside the start-up's wait, so the silence is checked while it is held.
  game.RunFor(4);
  EXPECT_TRUE(SoundManager::Muted());
  EXPECT_EQ(SoundManager::SoundSwitch(), "0");
  EXPECT_EQ(PlayerPrefs::GetString("SoundIndex"), "1");
  EXPECT_EQ(AppStartActivityManager::Instance->tempSound, "1");
  sound.CreateSoundPrefab(SoundID::Click);
  // The stored switch says "1", so only the silence can have kept this click from being played.
  EXPECT_TRUE(sound.playedSounds.empty());

  game.RunUntil([&] { return FirstScreenShown(game); }, 30);
  EXPECT_FALSE(SoundManager::Muted());
  EXPECT_EQ(SoundManager::SoundSwitch(), "1");
  // Only the growth by one is checked, so whatever the list already holds does not matter.
  const size_t before = sound.playedSounds.size();
  sound.CreateSoundPrefab(SoundID::Click);
  ASSERT_EQ(sound.playedSounds.size(), before + 1);
  EXPECT_EQ(sound.playedSounds.back().clip, "Sound/UI/Click");
}

TEST(StartupSoundTest, TheSilenceEndsWhenTheMenuSceneGoesBeforeTheWaitIsOver) {
  GameFixture game;
  game.LoadMenu();
  game.RunFrame();
  game.RunFor(2);
  ASSERT_TRUE(SoundManager::Muted());
  // Leaving during the wait means the start-up never reaches its own restore. The silence has to
  // end with the start-up object, or the next scene would stay mute.
  engine::SceneManager::LoadScene(1);
  game.RunFrame();
  EXPECT_FALSE(AppStartActivityManager::Instance);
  EXPECT_FALSE(SoundManager::Muted());
  EXPECT_EQ(PlayerPrefs::GetString("SoundIndex"), "1");
}

TEST(StartupSoundTest, ASoundSwitchTurnedOffStaysOff) {
  GameFixture game;
  // Marks the game as run before; a first run would write its default "1" over the "0" stored on
  // the next line.
  PlayerPrefs::SetString("FIRSTRUNAPP", "active");
  PlayerPrefs::SetString("SoundIndex", "0");
  game.LoadMenu();
  game.RunFrame();
  game.RunUntil([&] { return FirstScreenShown(game); }, 30);
  EXPECT_EQ(PlayerPrefs::GetString("SoundIndex"), "0");
  SoundManager::Instance->CreateSoundPrefab(SoundID::Click);
  EXPECT_TRUE(SoundManager::Instance->playedSounds.empty());
}

TEST(StartupBadValuesTest, MalformedStoredValuesStillReachTheFirstScreen) {
  // The write step runs after the fixture exists and before the menu loads, and the check runs
  // once a first screen was reported. The text names the case in a failure message.
  struct Case {
    const char* what;
    std::function<void()> write;
    std::function<void(GameFixture&)> check;
  };
  // Without this marker the start-up would count as a first run and put its defaults over the bad
  // values before they could do harm.
  const auto startedBefore = [] { PlayerPrefs::SetString("FIRSTRUNAPP", "active"); };
  const std::vector<Case> cases = {
      {"screen size as texts",
       [&] {
         startedBefore();
         PlayerPrefs::SetString("ScreenWidth", "wide");
         PlayerPrefs::SetString("ScreenHeight", "");
       },
       [](GameFixture& game) {
         // A width that is no number is held as 0, and the log names the key so that the bad entry
         // can be found.
         EXPECT_EQ(AppValueFlags::Held()->ScreenWidth, 0);
         EXPECT_TRUE(game.log().Contains("\"ScreenWidth\""));
       }},
      {"screen size of 0",
       [&] {
         startedBefore();
         PlayerPrefs::SetInt("ScreenWidth", 0);
         PlayerPrefs::SetInt("ScreenHeight", 0);
       },
       [](GameFixture&) {
         // The current screen's proportion instead of a division by 0: 1920 x 1080 at 1280 wide.
         const auto requests = device::Device::ResolutionRequests();
         ASSERT_FALSE(requests.empty());
         EXPECT_EQ(requests.front(), (device::ResolutionRequest{1280, 720, true}));
       }},
      {"balances as texts",
       [&] {
         startedBefore();
         // Both are balances kept as whole numbers; one is stored as words and the other as a
         // fraction, and neither is converted.
         PlayerPrefs::SetString("MONEY", "lots");
         PlayerPrefs::SetFloat("GOLD", 2.5f);
       },
       [](GameFixture&) {
         // Nothing is known of the account: the first-run balances stand for them, stored.
         EXPECT_EQ(AppValueEconomy::Held()->MONEY, AppValueEconomy::kFirstRunMONEY);
         EXPECT_EQ(AppValueEconomy::Held()->GOLD, AppValueEconomy::kFirstRunGOLD);
         EXPECT_EQ(PlayerPrefs::GetInt("MONEY"), AppValueEconomy::kFirstRunMONEY);
         EXPECT_EQ(PlayerPrefs::GetInt("GOLD"), AppValueEconomy::kFirstRunGOLD);
       }},
      {"quality out of range",
       [&] {
         startedBefore();
         PlayerPrefs::SetInt("QualityIndex", 99);
       },
       [](GameFixture& game) { EXPECT_TRUE(game.log().Contains("stored quality 99 is not a level")); }},
      {"first-run marker as a number",
       [] {
         // The marker is normally the text "active". The balance of 55 shows which way it was
         // read, since a first run would replace it with 20000.
         PlayerPrefs::SetInt("FIRSTRUNAPP", 1);
         PlayerPrefs::SetInt("MONEY", 55);
       },
       [](GameFixture& game) {
         // Taken as set: the player's balance is not replaced by the first-run one.
         EXPECT_EQ(PlayerPrefs::GetInt("MONEY"), 55);
         EXPECT_TRUE(game.log().Contains("holds a number, taken as set"));
       }},
      {"first-run marker empty",
       [] {
         PlayerPrefs::SetString("FIRSTRUNAPP", "");
         PlayerPrefs::SetInt("MONEY", 55);
       },
       [](GameFixture&) { EXPECT_EQ(PlayerPrefs::GetInt("MONEY"), 20000); }},
      {"player record broken",
       [&] {
         startedBefore();
         // The record breaks off after its first key, so it cannot be parsed and is ignored as a
         // whole.
         PlayerPrefs::SetString("PlayerData", "{\"name\":");
       },
       [](GameFixture& game) { EXPECT_TRUE(game.log().Contains("stored player record ignored")); }},
      {"switches as numbers",
       [&] {
         startedBefore();
         // These keys normally hold texts. The number 1 does not count as the consent "Accepted",
         // so the privacy screen is expected and not the main menu.
         PlayerPrefs::SetInt("SoundIndex", 1);
         PlayerPrefs::SetInt("MusicIndex", 1);
         PlayerPrefs::SetInt("PrivacyConfirm", 1);
       },
       [](GameFixture& game) { EXPECT_TRUE(game.Sent("Counter_UI_Start:PrivacyPolicy")); }},
      {"version as a broken number",
       [&] {
         startedBefore();
         // The text starts with a digit but goes on with letters; reading just the leading 3 would
         // hide the damage.
         PlayerPrefs::SetString("AppVersionControl", "3oo");
       },
       [](GameFixture& game) { EXPECT_TRUE(game.log().Contains("is not a number")); }},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps the bad values of one from reaching the next.
    GameFixture game;
    c.write();
    game.LoadMenu();
    game.RunFrame();
    EXPECT_TRUE(game.RunUntil([&] { return FirstScreenShown(game); }, 30)) << c.what;
    c.check(game);
  }
}

}  // namespace
