/*
 * Drives the mode and season screens of the menu through their buttons, with a rewarded-video
 * client and a local date and clock that the test controls. A press or a direct call changes a
 * screen, some frames run, and the result is read from the widgets, the stored preferences, the
 * shared flags and the active scene. The fixture's constructor sets up the client, date and clock
 * for the first game, and Restart replaces that game for table-driven cases. A screen has to be
 * opened before Modes or Seasons is used.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "frame/AppValueFlags.h"
#include "frame/UIManager.h"
#include "modes/ParkLevelController.h"
#include "modes/UISelectCareerMode.h"
#include "modes/UISelectMode.h"
#include "services/AdsManager.h"
#include "platform/ads/AdClient.h"
#include "platform/ads/LocalAdClient.h"
#include "platform/device/LocalClock.h"
#include "platform/device/LocalDate.h"
#include "platform/prefs/PlayerPrefs.h"
#include "texts/LanguageManager.h"
#include "tests/support/GameFixture.h"

namespace {

using prefs::PlayerPrefs;
using testing_support::GameFixture;

// Seconds of a civil date and time on one continuous count, so that times on different days can be
// compared. 23:59:01 is 86341 s into its day, 59 s short of midnight. The check is an EXPECT
// because an ASSERT cannot be used in a function that returns a value.
long long At(int y, int m, int d, int hour, int minute, int second) {
  long long days = 0;
  EXPECT_TRUE(device::DaysFromCivil(y, m, d, days));
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

// The menu scene started with an ad client the test drives, on 2026-03-04 at 20:00 local.
struct ModeScreensTest : ::testing::Test {
  // Optional so that Restart can destroy the whole game and build another within one test.
  std::optional<GameFixture> fixture{std::in_place};
  // Held by the test as well, so the same client outlives a Restart and can be installed again.
  std::shared_ptr<ads::LocalAdClient> client = std::make_shared<ads::LocalAdClient>();

  // The members are built before this body runs, so the game exists before the client, date and
  // clock are set; Restart keeps that order.
  ModeScreensTest() {
    ads::AdClient::Install(client);
    device::SetLocalDate("2026-03-04");
    device::SetLocalClock(At(2026, 3, 4, 20, 0, 0));
  }
  // These settings live outside the fixture, so they are put back here to keep them from reaching
  // the next test. The game is still alive at this point, as members are destroyed after this
  // body.
  ~ModeScreensTest() override {
    ads::AdClient::Install(nullptr);
    device::SetLocalDate("");
    device::SetLocalClock(std::nullopt);
  }

  GameFixture& game() { return *fixture; }
  // A new run on a new device, for a table of cases.
  void Restart() {
    // References taken from game() or from the world before this point dangle afterwards, which is
    // why the loops fetch theirs anew after each Restart.
    fixture.reset();
    fixture.emplace();
    ads::AdClient::Install(client);
    device::SetLocalDate("2026-03-04");
  }
  void Start() {
    // The modes' day is the device's while the clock has no date.
    game().UseTimeService();
    game().LoadMenu();
    game().RunFor(3);
  }
  // The second of running time lets the new screen set itself up before a test reads it.
  void Open(UIPrefabNames id) {
    UIManager::Instance->UICreatePrefabs(id);
    game().RunFor(1);
  }
  // Returns whether the harness could press the button, not whether the press had an effect; the
  // extra frame lets that effect show.
  bool Press(const std::string& name) {
    const bool pressed = game().harness().Press(name);
    game().RunFrame();
    return pressed;
  }
  // Dereferences the search result unchecked, so the screen must be open when this is called.
  UISelectMode& Modes() { return *game().world().FindObjectOfType<UISelectMode>(); }
  UISelectCareerMode& Seasons() { return *game().world().FindObjectOfType<UISelectCareerMode>(); }
  ParkLevelController& Career() { return *ParkLevelController::Instance; }
  AppValueFlags& Values() { return *AppValueFlags::Held(); }
  // A null reference counts as not shown. Only the object's own state is read, so a hidden parent
  // does not make it hidden here.
  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
  void Watch(bool complete) {
    client->MakeRewardedVideoReady();
    if (complete) {
      client->FinishVideo();
    } else {
      client->AbandonVideo();
    }
    game().RunFrames(2);
  }
  int Scene() { return game().world().scenes().activeSceneBuildIndex(); }
};

TEST_F(ModeScreensTest, LockedModesAskForAVideoAndOnlyAWatchedOneOpensThemForTheDay) {
  Start();
  Open(UIPrefabNames::SelectMode);
  ASSERT_NE(game().world().FindObjectOfType<UISelectMode>(), nullptr);
  EXPECT_TRUE(Shown(Modes().CareerOpenContainer));
  EXPECT_FALSE(Shown(Modes().CareerLockContainer));
  EXPECT_TRUE(Shown(Modes().DriftLockContainer));
  EXPECT_FALSE(Shown(Modes().DriftOpenContainer));
  EXPECT_TRUE(Shown(Modes().FreeLockContainer));
  EXPECT_EQ(Modes().DriftTipText->text, LanguageManager::Instance->DriftTipText[0]);
  EXPECT_EQ(Modes().FreeText->text, LanguageManager::Instance->MissionText);

  // A video that is not watched to the end leaves drift locked, and the button asks again.
  client->MakeRewardedVideoReady();
  ASSERT_TRUE(Press("ModeDrift"));
  // The tag names the mode the video pays for; the free modes use a different one below.
  EXPECT_EQ(AdsManager::Instance->whichRewardSelect, "rewardedOpenModeDrift");
  client->AbandonVideo();
  game().RunFrames(2);
  EXPECT_FALSE(Career().DriftModeActive);
  // Still the menu: an abandoned video neither opens the mode nor loads its city.
  EXPECT_EQ(Scene(), 0);
  client->MakeRewardedVideoReady();
  ASSERT_TRUE(Press("ModeDrift"));
  client->FinishVideo();
  game().RunFrames(2);
  EXPECT_TRUE(Career().DriftModeActive);
  EXPECT_TRUE(Shown(Modes().DriftOpenContainer));
  EXPECT_EQ(Modes().DriftTipText->text, LanguageManager::Instance->DriftTipText[1]);
  EXPECT_FALSE(Career().FreeModeActive) << "drift has its own day stamp";
  // The countdown runs to the next midnight, and the fixture's clock stands at 20:00, four hours
  // before it.
  EXPECT_EQ(Modes().TimerDriftText->text, "04:00:00");
  device::SetLocalClock(At(2026, 3, 4, 23, 59, 1));
  game().RunFrame();
  EXPECT_EQ(Modes().NextDayTimeDrift, "00:00:59");
  // Until the next refresh locks it, a countdown past its midnight stays at zero, and one more
  // than a day off (the device's clock behind the daily clock's date) shows at most a day.
  for (const auto& [clock, shown] : {std::pair{At(2026, 3, 5, 0, 0, 30), "00:00:00"},
                                     std::pair{At(2026, 3, 3, 20, 0, 0), "23:59:59"},
                                     std::pair{At(2026, 3, 4, 23, 59, 1), "00:00:59"}}) {
    // At 00:00:30 on the 5th the midnight is 30 s past, which gives zero and not a negative time.
    // At 20:00 on the 3rd it is 28 hours off, which is cut to 23:59:59. The last row returns to an
    // ordinary time and leaves the clock there for the free-mode countdown checked further down.
    device::SetLocalClock(clock);
    game().RunFrame();
    EXPECT_EQ(Modes().TimerDriftText->text, shown);
  }

  // Free drive and the mission city share one stamp: either button asks for it.
  client->MakeRewardedVideoReady();
  ASSERT_TRUE(Press("ModeMods"));
  EXPECT_EQ(AdsManager::Instance->whichRewardSelect, "rewardedOpenModeFree");
  client->FinishVideo();
  game().RunFrames(2);
  EXPECT_TRUE(Career().FreeModeActive);
  EXPECT_TRUE(Shown(Modes().FreeOpenContainer));
  // The clock still stands at 23:59:01 from the loop's last row, hence 59 s.
  EXPECT_EQ(Modes().TimerQuestText->text, "00:00:59");

  // The next day's refresh locks both again.
  device::SetLocalDate("2026-03-05");
  device::SetLocalClock(At(2026, 3, 5, 8, 0, 0));
  // The refresh is called directly. The stamps were made on the 4th and the device's date is now
  // the 5th, so both modes lose their opening.
  Modes().UIUpdate();
  EXPECT_FALSE(Career().DriftModeActive);
  EXPECT_FALSE(Career().FreeModeActive);
  EXPECT_TRUE(Shown(Modes().DriftLockContainer));
  EXPECT_TRUE(Shown(Modes().FreeLockContainer));
}

TEST_F(ModeScreensTest, OpenModesStoreTheirCategoryAndLoadTheirCity) {
  struct Case {
    const char* button;
    int category;  // -1: left as stored
    int scene;
    // The shared flag's value put in before the press, and the one expected after it.
    bool driftBefore, driftFlag;
    const char* event;
  };
  // ModeDrift and ModeMods both lead to scene 5, so the drift flag is what tells them apart, and
  // each of those rows starts from the opposite value to prove that it is written. ModeFree loads
  // scene 1 and leaves the flag as it was.
  const Case cases[] = {
      {"ModeDrift", 1, 5, false, true, "Counter_Button_Career:DRIFT"},
      {"ModeFree", 2, 1, true, true, nullptr},
      {"ModeMods", -1, 5, true, false, "Counter_Button_Career:FREE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Restart();
    GameFixture& fresh = game();
    fresh.LoadMenu();
    fresh.RunFor(3);
    // Stored as if both videos had been watched today: the stamps must equal the date Restart
    // sets, and they are written before the screen is created.
    PlayerPrefs::SetString("DriftModeActive", "Open");
    PlayerPrefs::SetString("DriftModeTimer", "2026-03-04");
    PlayerPrefs::SetString("FreeModeActive", "Open");
    PlayerPrefs::SetString("FreeModeTimer", "2026-03-04");
    PlayerPrefs::SetInt("GameModeCategoryIndex", 0);
    AppValueFlags::Held()->DriftModeActive = c.driftBefore;
    UIManager::Instance->UICreatePrefabs(UIPrefabNames::SelectMode);
    fresh.RunFor(1);
    ASSERT_TRUE(fresh.harness().Press(c.button));
    fresh.RunFrame();
    // The seeded 0 must survive where the button stores no category; the default of -1 would
    // expose a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("GameModeCategoryIndex", -1), c.category < 0 ? 0 : c.category);
    EXPECT_EQ(AppValueFlags::Held()->DriftModeActive, c.driftFlag);
    EXPECT_TRUE(AppValueFlags::Held()->LuckyWheelGiftOneTimeActive);
    EXPECT_TRUE(fresh.RunUntil([] { return engine::World::Current().scenes().activeSceneBuildIndex() != 0; }, 10));
    EXPECT_EQ(fresh.world().scenes().activeSceneBuildIndex(), c.scene);
    // Both events are checked in every row, so one sent by the wrong button fails too. The pointer
    // is tested first because a string cannot be built from null.
    EXPECT_EQ(fresh.Sent("Counter_Button_Career:DRIFT"), c.event && std::string(c.event).ends_with("DRIFT"));
    EXPECT_EQ(fresh.Sent("Counter_Button_Career:FREE"), c.event && std::string(c.event).ends_with("FREE"));
  }
}

TEST_F(ModeScreensTest, TheCareerOpensTheSeasonScreenAtThePlayersSeason) {
  Start();
  // Ten levels make a season, counted from 0: level 24 lies in season 24 / 10 = 2, shown to the
  // player as 3, with 4 of its 10 levels done, hence 40 percent.
  PlayerPrefs::SetInt("LevelIndex", 24);
  // Stored as another mode's category, so the 0 found after the press must have been written by
  // it.
  PlayerPrefs::SetInt("GameModeCategoryIndex", 2);
  Open(UIPrefabNames::SelectMode);
  ASSERT_TRUE(Press("ModeCareer"));
  game().RunFor(1);
  EXPECT_EQ(PlayerPrefs::GetInt("GameModeCategoryIndex", -1), 0);
  EXPECT_TRUE(game().Sent("Counter_Button_Career:CAREER"));
  ASSERT_NE(game().world().FindObjectOfType<UISelectCareerMode>(), nullptr);
  UISelectCareerMode& seasons = Seasons();
  EXPECT_EQ(seasons.currentSeasonIndex, 2);
  EXPECT_EQ(seasons.SeasonText->text, LanguageManager::Instance->SeasonText + " 3");
  EXPECT_EQ(seasons.SeasonComplateText->text, "% 40 " + LanguageManager::Instance->SeasonComplateText);
  EXPECT_FLOAT_EQ(seasons.SeasonComplateSlider->value(), 0.4f);
  EXPECT_EQ(seasons.SeasonAwardGoldText->text, "100");
  EXPECT_EQ(seasons.SeasonAwardMoneyText->text, "25000");
  EXPECT_FALSE(Shown(seasons.TickBG));
}

TEST_F(ModeScreensTest, BrowsingShowsEarlierSeasonsReceivedAndStopsFourBeyondThePlayers) {
  Start();
  PlayerPrefs::SetInt("LevelIndex", 24);
  Open(UIPrefabNames::SelectCareerMode);
  UISelectCareerMode& seasons = Seasons();
  // The argument is a step from the season on show, not a season number: 2 - 2 = 0, the first one,
  // which has no previous button.
  seasons.SeasonUI(-2);
  EXPECT_EQ(seasons.seasonIndex, 0);
  EXPECT_FALSE(Shown(seasons.PrevButton));
  EXPECT_TRUE(Shown(seasons.TickBG));
  EXPECT_TRUE(seasons.AwardReceivedText->gameObject().activeSelf());
  EXPECT_EQ(seasons.SeasonComplateText->text, "% 100 " + LanguageManager::Instance->SeasonComplateText);
  EXPECT_EQ(seasons.SeasonAwardGoldText->text, "50");
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(Shown(seasons.NextButton)) << seasons.seasonIndex;
    ASSERT_TRUE(Press("NextButton"));
  }
  EXPECT_EQ(seasons.seasonIndex, 5);
  EXPECT_TRUE(Shown(seasons.NextButton));
  // Five presses led from season 0 to 5; this step reaches 6, the player's season 2 plus 4, where
  // browsing ends.
  seasons.SeasonUI(1);
  EXPECT_EQ(seasons.seasonIndex, 6);
  EXPECT_FALSE(Shown(seasons.NextButton)) << "the fourth season beyond the player's";
  EXPECT_FALSE(Shown(seasons.TickBG));
  EXPECT_FLOAT_EQ(seasons.seasonPercentiles, 0);

  // Play on a later season does nothing.
  seasons.PlayButton();
  game().RunFor(2);
  EXPECT_EQ(Scene(), 0);
  // Play on a reachable season sets this flag, so finding it unset shows that the call stopped
  // before that, not just that the scene was slow to load.
  EXPECT_FALSE(Values().LuckyWheelGiftOneTimeActive);
}

TEST_F(ModeScreensTest, PlayKeepsThePlayersLevelOrRewindsToAnEarlierSeasonsFirst) {
  for (int shown : {2, 1}) {
    SCOPED_TRACE(shown);
    Restart();
    GameFixture& fresh = game();
    fresh.LoadMenu();
    fresh.RunFor(3);
    PlayerPrefs::SetInt("LevelIndex", 24);
    PlayerPrefs::SetInt("GameModeCategoryIndex", 1);
    UIManager::Instance->UICreatePrefabs(UIPrefabNames::SelectCareerMode);
    fresh.RunFor(1);
    UISelectCareerMode& seasons = *fresh.world().FindObjectOfType<UISelectCareerMode>();
    // Turns the wanted season into a step: 0 for the player's own season, -1 for the one before.
    seasons.SeasonUI(shown - seasons.currentSeasonIndex);
    seasons.PlayButton();
    // The player's own season keeps level 24, while season 1 starts over at its first level, 1 *
    // 10 = 10, so the later progress in LevelIndex is overwritten.
    EXPECT_EQ(PlayerPrefs::GetInt("LevelIndex", -1), shown == 2 ? 24 : 10);
    EXPECT_EQ(PlayerPrefs::GetInt("GameModeCategoryIndex", -1), 0);
    EXPECT_TRUE(AppValueFlags::Held()->LuckyWheelGiftOneTimeActive);
    EXPECT_TRUE(fresh.RunUntil([] { return engine::World::Current().scenes().activeSceneBuildIndex() == 1; }, 10));
  }
}

}  // namespace
