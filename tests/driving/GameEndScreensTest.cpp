/*
 * Takes an attempt from its end through the screens that follow: the end screen, the season unlock
 * screen, the continue popup and the test drive end. The fixture starts a game and adds a disabled
 * CityManager, so its fields change only when a test writes them or calls into it. Tests either
 * run the real rules through GameFinish, or write the outcome with Ended and open the screen
 * themselves. Payments are read back as differences in the MONEY preference, and videos run on a
 * local ad client that the test readies and finishes by hand. Time moves only when the fixture
 * runs frames, so the countdown checks depend on the order of the RunFor calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "driving/UIGameEnd.h"
#include "driving/UIGameEndSeasonUnlock.h"
#include "driving/UIPopupGameEndContinue.h"
#include "driving/UITestDriveEnd.h"
#include "frame/AppValueSceneLoad.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "modes/CityManager.h"
#include "modes/ParkLevelController.h"
#include "platform/ads/AdClient.h"
#include "platform/ads/LocalAdClient.h"
#include "platform/analytics/RecordingAnalyticsClient.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/frame/MenuStartHelpers.h"
#include "texts/LanguageManager.h"

namespace {

using menu_start::Popup;
using menu_start::Screen;
using prefs::PlayerPrefs;

// What the end screen shows of an attempt; its video pays the total twice more.
struct EndShown {
  // A pointer to member lets the caller name the caption, and ExpectEndScreen looks it up in the
  // live LanguageManager.
  std::string LanguageManager::*title;
  // Compared as displayed text, so the thousands separator is part of the check: a total of 1300
  // must read "1,300" and its triple "3,900".
  const char *reward, *crashReward, *total, *tripled;
  // The same total as a number, for the sum on the player's money; it has to agree with the text
  // above.
  int totalReward;
};

// A started game with an idle parking-city manager holding an attempt's end, and an ad client
// the test plays videos on.
struct GameEndScreensTest : ::testing::Test {
  testing_support::GameFixture game;
  // The fixture keeps its own share of the installed client, since the test needs the local type
  // to ready and finish videos.
  std::shared_ptr<ads::LocalAdClient> client = std::make_shared<ads::LocalAdClient>();
  CityManager* city = nullptr;

  void SetUp() override {
    // Installed before the start, so the game already starts with this client.
    ads::AdClient::Install(client);
    ASSERT_TRUE(menu_start::StartAccepted(game));
    city = &game.world().CreateObject("CityManager").AddComponent<CityManager>();
    city->SetEnabled(false);  // no set-up: the test plays the attempt
  }
  // Takes this test's client out again, so it is not left installed for the next test.
  void TearDown() override { ads::AdClient::Install(nullptr); }

  const LanguageManager& Texts() const { return *LanguageManager::Instance; }
  int Money() const { return PlayerPrefs::GetInt("MONEY"); }

  // The attempt as the crash and win rules leave it.
  void Ended(bool win, int reward, int crashReward) {
    // Writes only the reward field of the given outcome, and the total as the sum: Ended(false,
    // 200, 100) leaves rewardGameLost 200 and TotalReward 300. It does not touch GameEndActive, so
    // tests that need the attempt marked as over set that themselves.
    city->GameWin = win;
    (win ? city->rewardGameWin : city->rewardGameLost) = reward;
    city->CarCrashReward = crashReward;
    city->TotalReward = reward + crashReward;
  }

  // Until the new screen is up, Screen() may be null or still the previous screen, which has no T;
  // both read as null and the wait goes on for up to 2 seconds. A screen that does not come in
  // time gives null, so callers assert on the result before using it.
  template <class T>
  T* OpenScreen(UIPrefabNames id) {
    UIManager::Instance->UICreatePrefabs(id);
    const auto shown = [] { return Screen() ? Screen()->GetComponent<T>() : nullptr; };
    game.RunUntil([&] { return shown() != nullptr; }, 2);
    game.RunFrame();  // started
    return shown();
  }
  // The same wait as OpenScreen, but on the popup, which is tracked apart from the screen beneath
  // it.
  UIPopupGameEndContinue* OpenContinue() {
    UIManager::Instance->UIPopupCreatePrefabs(UIPrefabNames::UIPopupGameEndContinue);
    const auto shown = [] { return Popup() ? Popup()->GetComponent<UIPopupGameEndContinue>() : nullptr; };
    game.RunUntil([&] { return shown() != nullptr; }, 2);
    game.RunFrame();
    return shown();
  }
  void WatchVideo() {
    client->FinishVideo();
    // A frame passes before the caller reads what the video changed.
    game.RunFrame();
  }

  // The end screen the attempt opened, its money, and its video paid once.
  void ExpectEndScreen(const EndShown& shown);
};

// Waits for a screen that the attempt itself must open; nothing is opened here. A failed ASSERT
// leaves only this function, not the calling test, so keep the call as the last step of a test.
void GameEndScreensTest::ExpectEndScreen(const EndShown& shown) {
  const auto end = [] { return Screen() ? Screen()->GetComponent<UIGameEnd>() : nullptr; };
  ASSERT_TRUE(game.RunUntil([&] { return end() != nullptr; }, 2));
  game.RunFrame();
  UIGameEnd& screen = *end();
  EXPECT_EQ(screen.SuccessText->text, Texts().*shown.title);
  EXPECT_EQ(screen.ComplateRewardCountText->text, shown.reward);
  EXPECT_EQ(screen.AccidentRewardCountText->text, shown.crashReward);
  EXPECT_EQ(screen.TotalCreditsCountText->text, shown.total);
  EXPECT_EQ(screen.TotalEarnText->text, shown.tripled);
  EXPECT_EQ(screen.X3NowText->text, "3" + Texts().XText + " " + Texts().NowText);
  EXPECT_EQ(screen.X3Text->text, Texts().XText + "3");
  EXPECT_EQ(screen.AwardsText->text, Texts().AwardsText);
  EXPECT_TRUE(screen.GreenBGWatchAds->activeInHierarchy());
  EXPECT_FALSE(screen.FoldingText->gameObject().activeInHierarchy());

  const int before = Money();
  client->MakeRewardedVideoReady();
  ASSERT_TRUE(menu_start::PressIn(Screen(), "GreenBGWatchAds"));
  WatchVideo();
  // Twice and not three times, because the total itself is paid separately: the loss test has its
  // 200 before this point, and 400 more makes the 600 shown as the tripled sum.
  EXPECT_EQ(Money(), before + 2 * shown.totalReward);
  EXPECT_FALSE(screen.GreenBGWatchAds->activeInHierarchy());
  EXPECT_TRUE(screen.FoldingText->gameObject().activeInHierarchy());
  EXPECT_EQ(screen.FoldingText->text, Texts().FoldingText);
  // Once per end screen: a second ask shows no video.
  client->MakeRewardedVideoReady();
  // Called directly because the button is hidden by now. A video is ready again, so the count
  // staying at 1 shows that the screen itself refuses.
  screen.WatchRewardADSButton();
  EXPECT_EQ(client->RewardedVideosShown(), 1);
}

TEST_F(GameEndScreensTest, ALossEndsThroughTheDeclinedContinueWith200PaidAndTheVideoAdds400) {
  city->DamageActiveFromStartEngine = true;
  const int before = Money();
  // No frame runs inside the loop, so the three losses follow each other directly and the popup is
  // looked for only afterwards.
  for (int crash = 0; crash < 3; ++crash) {
    city->GameFinish(false);
    city->CarCrashCountActive = false;  // the cool-down is the idle manager's frame step
  }
  ASSERT_TRUE(game.RunUntil([] { return Popup() && Popup()->GetComponent<UIPopupGameEndContinue>(); }, 2));
  EXPECT_EQ(Money(), before);  // the first loss only offers the continue
  // The decline button appears after 3 seconds; a shorter run would find it still hidden.
  game.RunFor(3.2);
  ASSERT_TRUE(menu_start::PressIn(Popup(), "NoThanksButton"));
  // Read without running a frame, so the payment has to happen within the press.
  EXPECT_EQ(Money(), before + 200);
  ExpectEndScreen({&LanguageManager::FailText, "200", "0", "200", "600", 200});
}

TEST_F(GameEndScreensTest, AWinOfLevelZeroShows1300AndTheVideoTriplesIt) {
  city->DamageActiveFromStartEngine = true;
  city->GameFinish(true);
  // The 1,000 for the win plus a crash reward of 300 give 1,300; the video then pays 2,600 on top.
  ExpectEndScreen({&LanguageManager::SuccessText, "1,000", "300", "1,300", "3,900", 1300});
}

TEST_F(GameEndScreensTest, TheSeasonLineReadsTheCareerAndTheSeasonRewardsAreTheCurrentLevelsSeason) {
  // Seasons have ten levels and both indices start at zero: 23 / 10 gives season index 2, shown as
  // "3", and the remainder 3 of 10 fills the slider to 0.3.
  PlayerPrefs::SetInt("LevelIndex", 23);  // season 3, three tenths through
  Ended(true, 1300, 300);
  UIGameEnd* end = OpenScreen<UIGameEnd>(UIPrefabNames::GameEnd);
  ASSERT_NE(end, nullptr);
  const ParkLevelController& career = *ParkLevelController::Instance;
  EXPECT_EQ(end->levelIndex, 23);
  EXPECT_EQ(end->SeasonText->text, Texts().SeasonText + " 3");
  EXPECT_FLOAT_EQ(end->SeasonComplateSlider->value(), 0.3f);
  // The reward lookup takes the zero-based index, so the season displayed as 3 is asked for as 2.
  EXPECT_EQ(end->SeasonAwardsGoldCountText->text, std::to_string(career.GetRewardGoldSeason(2)));
  EXPECT_EQ(end->SeasonAwardsMoneyCountText->text, "25,000");
  ParkLevelController::Instance->SeasonPercentiles = 100.0f / 3;
  end->UIUpdate();
  // The percentage is printed with seven significant digits, as 33.33333; std::to_string would
  // give six decimals instead.
  EXPECT_EQ(end->SeasonComplateText->text, "% 33.33333 " + Texts().SeasonComplateText);
}

TEST_F(GameEndScreensTest, NextCountsDownInWhiteThenTurnsOrangeAndOnlyThenLoadsAndRestarts) {
  Ended(false, 200, 0);
  UIGameEnd* end = OpenScreen<UIGameEnd>(UIPrefabNames::GameEnd);
  ASSERT_NE(end, nullptr);
  const auto& palette = UIManager::Instance->gUIController.uIColorLists;
  const std::string next = Texts().NextText;
  EXPECT_EQ(end->NextText->text, next + " 3");
  // Entry 4 of the palette is the white of the countdown, and entry 9, checked below, the orange
  // that follows it.
  EXPECT_EQ(end->WhiteNextBG->color, palette[4].color);
  // Pressed during the countdown: nothing.
  ASSERT_TRUE(menu_start::PressIn(Screen(), "NextButton"));
  // The early press must neither shorten the countdown nor be remembered: the text still steps
  // once a second, and no setup has begun when it ends.
  game.RunFor(1);
  EXPECT_EQ(end->NextText->text, next + " 2");
  game.RunFor(1);
  EXPECT_EQ(end->NextText->text, next + " 1");
  EXPECT_FALSE(UILoading::Instance->Shown());
  game.RunFor(1);
  EXPECT_EQ(end->NextText->text, next);
  // The flag turns true when the countdown has run out, not while it is running.
  EXPECT_TRUE(end->timerActive);
  EXPECT_EQ(end->WhiteNextBG->color, palette[9].color);
  EXPECT_FALSE(city->GameSetupActive());

  // Afterwards: the loading screen's fake load, then the rebuild.
  ASSERT_TRUE(menu_start::PressIn(Screen(), "NextButton"));
  game.RunFrame();
  EXPECT_TRUE(UILoading::Instance->Shown());
  // The two runs bracket the fake load: the rebuild has not begun after about 6.5 seconds and has
  // after about 7.5.
  game.RunFor(6.5);
  EXPECT_FALSE(city->GameSetupActive());
  game.RunFor(1);
  EXPECT_TRUE(city->GameSetupActive());
}

TEST_F(GameEndScreensTest, AfterASeasonWinOnlyTheSeasonButtonShowsAndItLeadsToTheSeasonUnlockScreen) {
  // The last level of the first season.
  PlayerPrefs::SetInt("LevelIndex", 9);
  // The preference is written first so that this call works from level 9, and the manager's own
  // levelIndex is then set to match.
  ParkLevelController::Instance->GetParkSystem();
  city->levelIndex = 9;
  city->DamageActiveFromStartEngine = true;
  city->GameFinish(true);
  ASSERT_TRUE(city->SeasonUnlock);
  ASSERT_TRUE(game.RunUntil([] { return Screen() && Screen()->GetComponent<UIGameEnd>(); }, 2));
  game.RunFrame();
  UIGameEnd* end = Screen()->GetComponent<UIGameEnd>();
  EXPECT_FALSE(end->GarageButtonGameobject->activeInHierarchy());
  EXPECT_FALSE(end->NextButtonGameobject->activeInHierarchy());
  EXPECT_TRUE(end->SeasonUnlockButtonGameobject->activeInHierarchy());
  ASSERT_TRUE(menu_start::PressIn(Screen(), "SeasonUnlockButton"));
  game.RunFor(1);
  auto* unlock = Screen() ? Screen()->GetComponent<UIGameEndSeasonUnlock>() : nullptr;
  ASSERT_NE(unlock, nullptr);
  EXPECT_EQ(unlock->GameEndSeasonUnlockTipText->text, Texts().GameEndSeasonUnlockTipText);
  EXPECT_EQ(unlock->GarageText->text, Texts().GarageText);
  const std::string picture = unlock->BG->SpriteName();
  // Which picture is shown is left open; it only has to be one from the screen's own list.
  EXPECT_NE(std::find(unlock->BGSpriteNames.begin(), unlock->BGSpriteNames.end(), picture),
            unlock->BGSpriteNames.end());

  // Its next button also waits for its countdown, then rebuilds without a fake load.
  unlock->NextButton();
  EXPECT_FALSE(city->GameSetupActive());
  game.RunFor(2.1);
  EXPECT_EQ(unlock->NextText->text, Texts().NextText + " 1");
  game.RunFor(1);
  EXPECT_EQ(unlock->NextText->text, Texts().NextText);
  EXPECT_FALSE(UILoading::Instance->Shown());
  ASSERT_TRUE(menu_start::PressIn(Screen(), "NextButton"));
  // No frame runs after the press, so the rebuild starts inside the button's handler, unlike the
  // end screen's delayed one.
  EXPECT_TRUE(city->GameSetupActive());
}

TEST_F(GameEndScreensTest, TheContinuePopupOffersTheDeclineAfterThreeSecondsAndTheDeclinePaysOnce) {
  Ended(false, 200, 100);
  city->GameEndActive = true;
  UIPopupGameEndContinue* popup = OpenContinue();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->FailText->text, Texts().FailText);
  EXPECT_EQ(popup->WatchAdsText->text, Texts().WatchADSText);
  EXPECT_FALSE(popup->NoThanksButtonGameobject->activeInHierarchy());
  game.RunFor(1.5);
  const float halfway = popup->TimerSlider->value();
  // The bounds are loose because opening the popup has already used some frames; the check is only
  // that the slider is on its way.
  EXPECT_GT(halfway, 0.1f);
  EXPECT_LT(halfway, 0.5f);
  game.RunFor(1.6);
  EXPECT_TRUE(popup->NoThanksButtonGameobject->activeInHierarchy());
  // About 3.1 seconds have run by now, yet the timer equals its limit, so it is held there and
  // does not overshoot.
  EXPECT_FLOAT_EQ(popup->timerTemp, popup->timer);

  const int before = Money();
  ASSERT_TRUE(menu_start::PressIn(Popup(), "NoThanksButton"));
  popup->NoThanksButton();  // a second press before the popup is gone
  // 200 for the loss and 100 for the crashes, once; a second payment would make it 600.
  EXPECT_EQ(Money(), before + 300);
  const auto events = game.analytics().Of<analytics::ProgressionEventCall>();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].status, analytics::ProgressionStatus::Fail);
  game.RunFor(1);
  EXPECT_EQ(Popup(), nullptr);
  ASSERT_NE(Screen(), nullptr);
  EXPECT_NE(Screen()->GetComponent<UIGameEnd>(), nullptr);
  // Checked again with the end screen up, because opening that screen must not pay the total a
  // second time.
  EXPECT_EQ(Money(), before + 300);
}

TEST_F(GameEndScreensTest, TheContinueVideoLetsTheAttemptGoOnWithTheFullAllowance) {
  Ended(false, 200, 0);
  // Three crashes is the used-up allowance; the video has to bring the count back to 0 as well as
  // clear the ended flag.
  city->CarCrashCount = 3;
  city->GameEndActive = true;
  ASSERT_NE(OpenContinue(), nullptr);
  client->MakeRewardedVideoReady();
  ASSERT_TRUE(menu_start::PressIn(Popup(), "ContinueAdsButton"));
  WatchVideo();
  EXPECT_EQ(city->CarCrashCount, 0);
  EXPECT_FALSE(city->GameEndActive);
  game.RunFor(1);
  EXPECT_EQ(Popup(), nullptr);
}

TEST_F(GameEndScreensTest, TheTestDriveEndCountsThreeTwoOneAndLoadsTheMenuSceneUntouched) {
  UITestDriveEnd* end = OpenScreen<UITestDriveEnd>(UIPrefabNames::TestDriveEnd);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->WarningText->text, Texts().WarningText);
  EXPECT_EQ(end->TestEndDescriptionText->text, Texts().TestEndDescriptionText);
  EXPECT_EQ(end->CounterText->text, "3");
  game.RunFor(1);
  EXPECT_EQ(end->CounterText->text, "2");
  game.RunFor(1);
  EXPECT_EQ(end->CounterText->text, "1");
  // The load is bracketed around the third second: not begun at about 2.9 seconds, begun at about
  // 3.1, with no button pressed.
  game.RunFor(0.9);
  EXPECT_FALSE(AppValueSceneLoad::Held()->SceneLoadActive());
  game.RunFor(0.2);
  EXPECT_TRUE(AppValueSceneLoad::Held()->SceneLoadActive());
  const int menu = AppValueSceneLoad::Held()->SceneMenuIndex;
  // The active scene is compared only after the load flag drops, since until then the old scene
  // may still be the active one.
  EXPECT_TRUE(game.RunUntil([&] { return !AppValueSceneLoad::Held()->SceneLoadActive(); }, 10));
  EXPECT_EQ(game.world().scenes().activeSceneBuildIndex(), menu);
}

}  // namespace
