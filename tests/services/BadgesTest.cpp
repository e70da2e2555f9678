/*
 * Runs the badge manager inside a started game and follows a badge from its stored or default
 * entry through steps, completion, reward, banner, storage and upload. Steps come in through
 * SetAchievement, balance and day counts through CheckAchievementData, and another device's
 * progress through PlayfabGetData. Stored texts must be in the preferences before the start,
 * because the manager reads them while it loads. Uploads are looked at only after a login and a
 * few frames. The rule behind many of the cases is that a completion pays once, whichever way it
 * is reached.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "content/StoreAndBadgeTemplates.h"
#include "frame/AppValueEconomy.h"
#include "frame/NotificationManager.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/AchievementManager.h"
#include "services/DailyRewardTimeManager.h"
#include "services/PlayfabManager.h"
#include "tests/services/BadgeTestSupport.h"
#include "tests/support/GameFixture.h"
#include "texts/LanguageManager.h"
#include "tests/support/BackendLogin.h"

namespace {

using namespace badge_test;
using prefs::PlayerPrefs;
using testing_support::GameFixture;
using ID = AchievementsID;

struct BadgesTest : ::testing::Test {
  GameFixture game;

  void StartWith(AchievementDataset defaults) {
    UseDefaultList(game, std::move(defaults));
    Start(game);
    // Banners raised during start-up are dropped, so a test counts only those its own steps cause.
    if (NotificationManager::Instance) NotificationManager::Instance->notifications.clear();
  }
  void Login() {
    // Logged in with an empty download, without the sign-in's own badge.
    testing_support::LoggedInWithEmptyDownload(*PlayfabManager::Instance, "player-1");
    // Uploads leave in a later frame and not inside the call that asks for them, so two frames are
    // run before they are counted.
    game.RunFrames(2);
  }
};

TEST_F(BadgesTest, AFirstRunStoresTheDefaultListAndUploadsNothing) {
  const AchievementDataset defaults = content::DefaultAchievementDataset();
  StartWith(defaults);
  Login();
  EXPECT_EQ(Stored(), defaults);
  EXPECT_EQ(Badges().currentAchievementDataset, defaults);
  // Even after the login an untouched default list is not sent. The next test shows the contrast:
  // a list that was already stored goes up once.
  EXPECT_TRUE(BadgeUploads().empty());
  // Compact, keys in field order.
  EXPECT_EQ(PlayerPrefs::GetString("AchievementDataset").rfind(
                R"({"AchievementsName":"Achievements","achievements":[{"AchievementsName":"BadgeOnline",)"
                R"("achievementsID":0,"AchievementTargetCounter":1,"rewardRozoZiruActive":true,"rewardPrice":0,)",
                0),
            0u);
}

TEST_F(BadgesTest, AStoredListIsLoadedInsteadOfTheDefaultStoredAgainAndUploadedOnceLoggedIn) {
  // The stored entry differs from the default in target and count, and the default has one entry
  // more, so a mix of the two lists would not compare equal.
  const AchievementDataset stored = List({Badge(ID::BadgeCartel, 3, false, 100, 2)});
  PlayerPrefs::SetString("AchievementDataset", json::Write(stored));
  StartWith(List({Badge(ID::BadgeCartel, 1), Badge(ID::BadgeCarrier, 1)}));
  EXPECT_EQ(Badges().currentAchievementDataset, stored);
  EXPECT_TRUE(BadgeUploads().empty());
  Login();
  // Exactly one upload, although the load stored the list before anyone was logged in.
  EXPECT_EQ(BadgeUploads(), std::vector<std::string>{json::Write(stored)});
}

TEST_F(BadgesTest, ACompletionPaysOnceShowsItsBannerAndIsStoredWhileLaterStepsOnlyCount) {
  StartWith(List({Badge(ID::BadgeFlashyPattern, 1, true, 500), Badge(ID::BadgeCartel, 2, false, 700)}));
  Login();
  SetBalances(1000, 10);

  Badges().SetAchievement(ID::BadgeFlashyPattern);
  EXPECT_TRUE(Live()[0].isCompleted);
  EXPECT_EQ(Live()[0].AchievementCurrentCounter, 1);
  // The entry's gold flag decides which balance is paid: 10 + 500 = 510 gold, with money
  // untouched.
  EXPECT_EQ(AppValueEconomy::Held()->GOLD, 510);
  EXPECT_EQ(AppValueEconomy::Held()->MONEY, 1000);
  EXPECT_EQ(Stored(), Badges().currentAchievementDataset);
  const LanguageManager& texts = *LanguageManager::Instance;
  const auto banners = Banners();
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].notificationType, NotificationType::Badge);
  EXPECT_EQ(banners[0].IndexAlternativeIndex, 1);
  EXPECT_EQ(banners[0].HeaderText, texts.CongratulationsText + " " + texts.AchievementsNameText[8]);
  EXPECT_EQ(banners[0].DescText, texts.AchievementsDescText[8]);
  game.RunFrames(2);
  // Count, completion and reward of the one step leave as a single upload.
  EXPECT_EQ(BadgeUploads().size(), 1u);

  // Stepped again: the counter holds its target; no pay, no banner, nothing stored.
  const std::string storedText = PlayerPrefs::GetString("AchievementDataset");
  NotificationManager::Instance->notifications.clear();
  Badges().SetAchievement(ID::BadgeFlashyPattern);
  EXPECT_EQ(Live()[0].AchievementCurrentCounter, 1);
  EXPECT_TRUE(Live()[0].isCompleted);
  EXPECT_EQ(AppValueEconomy::Held()->GOLD, 510);
  EXPECT_TRUE(Banners().empty());
  // The raw text is compared, so even a rewrite with other formatting would be noticed.
  EXPECT_EQ(PlayerPrefs::GetString("AchievementDataset"), storedText);

  // A step short of the target is stored and sent, without pay or banner.
  Badges().SetAchievement(ID::BadgeCartel);
  EXPECT_EQ(Live()[1].AchievementCurrentCounter, 1);
  EXPECT_EQ(Stored().achievements[1].AchievementCurrentCounter, 1);
  EXPECT_FALSE(Stored().achievements[1].isCompleted);
  EXPECT_EQ(AppValueEconomy::Held()->MONEY, 1000);
  EXPECT_TRUE(Banners().empty());
  Badges().SetAchievement(ID::BadgeCartel);
  EXPECT_TRUE(Stored().achievements[1].isCompleted);
  // The second step reaches the target of 2 and pays 1000 + 700 = 1700; the first step, at 1 of 2,
  // had left the 1000 alone.
  EXPECT_EQ(AppValueEconomy::Held()->MONEY, 1700);
}

// A step goes to each entry that carries the id, not just to the first one found, and each of them
// pays by itself when it reaches its own target.
TEST_F(BadgesTest, TwoEntriesWithOneIdBothAdvanceAndAnIdWithoutEntryChangesNothing) {
  StartWith(List({Badge(ID::BadgeSparekey, 1, false, 100), Badge(ID::BadgeCartel, 5),
                  Badge(ID::BadgeSparekey, 2, false, 200)}));
  SetBalances(0, 0);
  Badges().SetAchievement(ID::BadgeSparekey);
  EXPECT_TRUE(Live()[0].isCompleted);
  EXPECT_EQ(Live()[2].AchievementCurrentCounter, 1);
  Badges().SetAchievement(ID::BadgeSparekey);
  EXPECT_TRUE(Live()[2].isCompleted);
  // The first call completes the entry with target 1 and pays 100. The second finds that one
  // completed and finishes the entry with target 2, so only 200 is added: 300 in all, with one
  // banner each.
  EXPECT_EQ(AppValueEconomy::Held()->MONEY, 300);
  EXPECT_EQ(Banners().size(), 2u);

  const AchievementDataset before = Badges().currentAchievementDataset;
  Badges().SetAchievement(ID::BadgeZombie);
  EXPECT_EQ(Badges().currentAchievementDataset, before);
}

// A balance badge copies the gold into its counter when a check runs. The check inside a gain
// comes before the new amount is added, so the gain that crosses the target is noticed only by the
// next check.
TEST_F(BadgesTest, TheGoldBadgeCompletesAtTheCheckAfterTheGainAndStaysCompletedWhenGoldFalls) {
  StartWith(List({Badge(ID::BadgeGoldBusiness, 2000, false, 1000), Badge(ID::BadgeCartel, 5)}));
  SetBalances(0, 1990);
  AppValueEconomy& values = *AppValueEconomy::Held();

  values.GameGoldEconomy(20);  // the check saw 1990
  EXPECT_FALSE(Live()[0].isCompleted);
  // The gold is 1990 + 20 = 2010 by now, but the counter still holds what the check read.
  EXPECT_EQ(Live()[0].AchievementCurrentCounter, 1990);

  Badges().SetAchievement(ID::BadgeCartel);  // a badge step checks again
  // The step on another badge ran the check, which read 2010 against a target of 2000.
  EXPECT_TRUE(Live()[0].isCompleted);
  EXPECT_EQ(values.MONEY, 1000);
  EXPECT_EQ(Banners().size(), 1u);

  values.GameGoldEconomy(-1500);
  Badges().CheckAchievementData();
  // 2010 - 1500 = 510. The counter follows the balance down while the completed flag stays, and
  // the unchanged money shows that the reward is not paid again.
  EXPECT_EQ(Live()[0].AchievementCurrentCounter, 510);
  EXPECT_TRUE(Live()[0].isCompleted);
  EXPECT_EQ(values.MONEY, 1000);
}

TEST_F(BadgesTest, TheDayBadgeCompletesInTheClaimThatReachesItsTarget) {
  StartWith(List({Badge(ID::BadgeStable, 7, true, 50), Badge(ID::BadgeCartel, 5)}));
  SetBalances(0, 0);
  // The day badge takes its counter from DayCount and is not stepped: 6 of 7 stays open, and the
  // check that sees 7 completes it and pays 50 gold.
  DailyRewardTimeManager::Instance->DayCount = 6;
  Badges().CheckAchievementData();
  EXPECT_FALSE(Live()[0].isCompleted);
  EXPECT_EQ(Live()[0].AchievementCurrentCounter, 6);
  DailyRewardTimeManager::Instance->DayCount = 7;
  Badges().CheckAchievementData();
  EXPECT_TRUE(Live()[0].isCompleted);
  EXPECT_EQ(AppValueEconomy::Held()->GOLD, 50);
}

// Before the clock has a date its own count is 0: the badge counts the stored claims, and a
// completed one never counts down.
TEST(BadgesRunTest, TheDayBadgeCountsTheStoredClaimsBeforeADateIsRead) {
  // The stored claims and the completed flag go in; the shown count is what the badge must hold
  // after a check.
  struct Case {
    int stored;
    bool completed;
    int shown;
  };
  // The last row is the special one: 6 claims are stored, but the badge was completed at 7, so it
  // keeps 7. The middle row cannot tell the two sources apart, since both give 7.
  const Case cases[] = {{5, false, 5}, {7, true, 7}, {6, true, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + (c.completed ? " completed" : ""));
    GameFixture fresh;
    // With a time service in use the date has to arrive as a reply, which keeps DateTime empty for
    // the check below.
    fresh.UseTimeService();
    PlayerPrefs::SetInt("DayCount", c.stored);
    UseDefaultList(fresh, List({Badge(ID::BadgeStable, 7, true, 50, c.completed ? 7 : 0, c.completed)}));
    Start(fresh);
    // If a date had been read, the count could come from the clock itself and the case would prove
    // nothing, so the test stops here.
    ASSERT_TRUE(DailyRewardTimeManager::Instance->DateTime.empty());
    Badges().CheckAchievementData();
    EXPECT_EQ(Live()[0].AchievementCurrentCounter, c.shown);
    EXPECT_EQ(Live()[0].isCompleted, c.completed);
  }
}

TEST(BadgesRunTest, TheLastBadgeCompletesTheFinalBadgeInTheSameCallWithOneRewardAndOneBanner) {
  // The final badge's own target does not matter; a large one neither nests nor takes long.
  for (const int finalTarget : {1, 3, 1000000}) {
    SCOPED_TRACE(finalTarget);
    GameFixture fresh;
    // The final badge stands first and BadgeCartel last, so its completion has to reach back to an
    // entry that was already passed.
    UseDefaultList(fresh, List({Badge(ID::BadgeInvincible, finalTarget, true, 500), Badge(ID::BadgeCarrier, 1),
                                Badge(ID::BadgeCartel, 1, false, 100)}));
    Start(fresh);
    NotificationManager::Instance->notifications.clear();
    SetBalances(0, 0);

    Badges().SetAchievement(ID::BadgeCarrier);  // not the last entry: nothing more
    // BadgeCartel is still open at this point, which holds the final badge back.
    EXPECT_FALSE(Live()[0].isCompleted);
    Badges().SetAchievement(ID::BadgeCartel);
    EXPECT_TRUE(Live()[0].isCompleted);
    // The counter is set to the target in one go: with 1000000 it reads 1000000 after a single
    // call, not 1.
    EXPECT_EQ(Live()[0].AchievementCurrentCounter, finalTarget);
    // One gold reward of 500 for each of the three targets; the 100 of BadgeCartel goes to money.
    EXPECT_EQ(AppValueEconomy::Held()->GOLD, 500);
    const auto banners = Banners();
    // One banner each for BadgeCarrier, the final badge and BadgeCartel. The size is asserted
    // because the next lines index into the copy.
    ASSERT_EQ(banners.size(), 3u);
    // The final badge completes inside the reward of the last one, before that one's banner.
    EXPECT_EQ(banners[1].DescText, LanguageManager::Instance->AchievementsDescText[30]);
    EXPECT_EQ(banners[2].DescText, LanguageManager::Instance->AchievementsDescText[7]);
    EXPECT_TRUE(Stored().achievements[0].isCompleted);
  }
}

TEST(BadgesRunTest, StepsShortOfTheTargetSurviveARestartAndTheNextOnesComplete) {
  // Declared outside both scopes because the first game is destroyed before the second starts;
  // this text is the only thing handed from one to the other.
  std::string storedText;
  {
    GameFixture first;
    UseDefaultList(first, List({Badge(ID::BadgeMasterDriver, 3, false, 400), Badge(ID::BadgeCarrier, 1)}));
    Start(first);
    SetBalances(0, 0);
    Badges().SetAchievement(ID::BadgeMasterDriver);
    Badges().SetAchievement(ID::BadgeMasterDriver);
    EXPECT_EQ(Live()[0].AchievementCurrentCounter, 2);
    storedText = PlayerPrefs::GetString("AchievementDataset");
  }
  {
    GameFixture second;
    // Has to be set before Start, or the second game would begin with the default count of 0.
    PlayerPrefs::SetString("AchievementDataset", storedText);
    UseDefaultList(second, List({Badge(ID::BadgeMasterDriver, 3, false, 400), Badge(ID::BadgeCarrier, 1)}));
    Start(second);
    EXPECT_EQ(Live()[0].AchievementCurrentCounter, 2);
    EXPECT_FALSE(Live()[0].isCompleted);
    SetBalances(0, 0);
    Badges().SetAchievement(ID::BadgeMasterDriver);
    // 2 stored steps + 1 new one = 3, so the reward of 400 falls due in the second game.
    EXPECT_TRUE(Live()[0].isCompleted);
    EXPECT_EQ(AppValueEconomy::Held()->MONEY, 400);
  }
}

// An entry with an id that cannot be used is dropped by itself instead of making the whole list
// unreadable.
TEST_F(BadgesTest, AStoredListWithUnknownIdsKeepsTheProgressOfTheOtherEntries) {
  const std::string text =
      R"({"AchievementsName":"Old","achievements":[)"
      R"({"AchievementsName":"a","achievementsID":27,"AchievementTargetCounter":1,"AchievementCurrentCounter":1},)"
      R"({"AchievementsName":"b","achievementsID":3,"AchievementTargetCounter":10,"AchievementCurrentCounter":4},)"
      R"({"AchievementsName":"c","achievementsID":"seven"},)"
      R"({"AchievementsName":"d","achievementsID":99},)"
      R"({"AchievementsName":"e","achievementsID":7,"AchievementTargetCounter":1,"AchievementCurrentCounter":1,"isCompleted":true}]})";
  PlayerPrefs::SetString("AchievementDataset", text);
  StartWith(List({Badge(ID::BadgeMasterDriver, 10)}));
  // Five entries are stored; the ids 27, "seven" and 99 are left out, while 3 and 7 stay in their
  // old order.
  ASSERT_EQ(Live().size(), 2u);
  EXPECT_EQ(Live()[0].achievementsID, ID::BadgeMasterDriver);
  EXPECT_EQ(Live()[0].AchievementCurrentCounter, 4);
  EXPECT_TRUE(Live()[1].isCompleted);
  // The shortened list is written back, so the dropped entries are gone from the preference as
  // well.
  EXPECT_EQ(Stored(), Badges().currentAchievementDataset);
  EXPECT_TRUE(game.log().Contains("3 stored badge entries left out"));
}

TEST(BadgesRunTest, AnUnreadableStoredListIsKeptAsItIsAndTheRunGoesOnWithTheDefaultList) {
  // Three ways to fail: text that is no JSON, JSON that is an array instead of an object, and an
  // object whose list is a number.
  for (const std::string text : {"{not json", "[1,2]", R"({"achievements":5})"}) {
    SCOPED_TRACE(text);
    GameFixture fresh;
    PlayerPrefs::SetString("AchievementDataset", text);
    const AchievementDataset defaults = List({Badge(ID::BadgeCarrier, 2)});
    UseDefaultList(fresh, defaults);
    Start(fresh);
    EXPECT_EQ(Badges().currentAchievementDataset, defaults);
    // Loading leaves the unreadable text in place, unlike a first run, which stores the default
    // list straight away.
    EXPECT_EQ(PlayerPrefs::GetString("AchievementDataset"), text);
    EXPECT_TRUE(fresh.log().Contains("stored badge list unreadable"));
    Badges().SetAchievement(ID::BadgeCarrier);
    EXPECT_EQ(Live()[0].AchievementCurrentCounter, 1);
    // The first completion stores the default list over the text, which was kept first.
    Badges().SetAchievement(ID::BadgeCarrier);
    // Two steps reach the target of 2. By then the main key holds a list again, and the old text
    // can be found only under the backup key.
    EXPECT_NE(PlayerPrefs::GetString("AchievementDataset"), text);
    EXPECT_EQ(PlayerPrefs::GetString("AchievementDatasetBackup"), text);
  }
}

// Repair works field by field: only the unreadable target is taken from the default entry with the
// same id.
TEST_F(BadgesTest, AStoredEntryWithABadFieldKeepsItsProgressAndTakesTheDefaultsValue) {
  const std::string text =
      R"({"AchievementsName":"Mine","achievements":[)"
      R"({"achievementsID":3,"AchievementTargetCounter":"ten","AchievementCurrentCounter":4,"rewardPrice":500}]})";
  PlayerPrefs::SetString("AchievementDataset", text);
  StartWith(List({Badge(ID::BadgeMasterDriver, 10, false, 900)}));
  ASSERT_EQ(Live().size(), 1u);
  EXPECT_EQ(Live()[0].AchievementCurrentCounter, 4);
  EXPECT_EQ(Live()[0].AchievementTargetCounter, 10);
  // The stored 500 could be read, so it wins over the default's 900, just as the stored count of 4
  // wins over 0.
  EXPECT_EQ(Live()[0].rewardPrice, 500);
  // The entry is altered by the repair, so the text as it was found is kept under the backup key
  // too.
  EXPECT_EQ(PlayerPrefs::GetString("AchievementDatasetBackup"), text);
  EXPECT_TRUE(game.log().Contains("achievements[0].AchievementTargetCounter"));
}

TEST_F(BadgesTest, ACompletedBadgeStoredPastItsTargetShowsItsTarget) {
  // Stored while completed badges kept counting.
  const AchievementDataset list = List({Badge(ID::BadgeCarrier, 1, false, 0, INT_MAX, true)});
  PlayerPrefs::SetString("AchievementDataset", json::Write(list));
  StartWith(list);
  // Loading brings the count down to the target and stores that, so the step below starts from 1
  // and leaves it there.
  EXPECT_EQ(Live()[0].AchievementCurrentCounter, 1);
  EXPECT_EQ(Stored().achievements[0].AchievementCurrentCounter, 1);
  Badges().SetAchievement(ID::BadgeCarrier);
  EXPECT_EQ(Live()[0].AchievementCurrentCounter, 1);
  EXPECT_TRUE(Live()[0].isCompleted);
}

// A count at or past its target, stored so or taken from the account, is the target: the badge
// completes and pays once; no count falls below the account's short of that.
TEST(BadgesRunTest, ACountAtOrPastItsTargetCompletesOncePaidAndIsNeverLowered) {
  struct Case {
    const char* name;
    int stored;
    int account;  // -1: the account holds no list
    int count;
    bool completed;
  };
  // Traced with a target of 10: stored 12 becomes 10 and completes; stored 3 against the account's
  // 40 takes the larger count, held at 10, and completes; stored 3 against 9 becomes 9 and stays
  // open.
  const Case cases[] = {
      {"stored past its target", 12, -1, 10, true},
      {"stored at its target", 10, -1, 10, true},
      {"stored short of it", 9, -1, 9, false},
      {"the account past its target", 3, 40, 10, true},
      {"the account short of it", 3, 9, 9, false},
  };
  constexpr int kReward = 900;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture game;
    const AchievementDataset defaults = List({Badge(ID::BadgeVehicleCollector, 10, false, kReward)});
    // Stored with a count but without the completed flag, so a count that has reached the target
    // must lead to the completion, and to its reward, by itself.
    PlayerPrefs::SetString("AchievementDataset",
                           json::Write(List({Badge(ID::BadgeVehicleCollector, 10, false, kReward, c.stored)})));
    UseDefaultList(game, defaults);
    Start(game);
    testing_support::LoggedInWithEmptyDownload(*PlayfabManager::Instance, "player-1");
    game.RunFrames(2);
    // The balance is compared with its first-run value and not set here, because the first two
    // cases are paid from the stored count, and setting it now would wipe out that reward.
    const int before = AppValueEconomy::kFirstRunMONEY;
    const std::string account =
        json::Write(List({Badge(ID::BadgeVehicleCollector, 10, false, kReward, c.account)}));
    if (c.account >= 0) Badges().PlayfabGetData(account);
    EXPECT_EQ(Live()[0].AchievementCurrentCounter, c.count);
    EXPECT_EQ(Live()[0].isCompleted, c.completed);
    EXPECT_EQ(Stored(), Badges().currentAchievementDataset);
    EXPECT_EQ(AppValueEconomy::Held()->MONEY, before + (c.completed ? kReward : 0));
    EXPECT_EQ(Banners().size(), c.completed ? 1u : 0u);
    game.RunFrames(2);
    // Asserted because back() on an empty list is undefined.
    ASSERT_FALSE(BadgeUploads().empty());
    EXPECT_EQ(BadgeUploads().back(), json::Write(Badges().currentAchievementDataset));
    // Paid once: the same account's list again, a step and a restart's read pay nothing more.
    if (c.account >= 0) Badges().PlayfabGetData(account);
    // Reads the stored list again as a restart would; the completed flag stored with it is what
    // stops a second reward.
    Badges().GetAchievements();
    // Only completed badges are stepped: one at 9 of 10 would go to 10 and be paid, which is not
    // what this part tests.
    if (c.completed) Badges().SetAchievement(ID::BadgeVehicleCollector);
    EXPECT_EQ(Live()[0].AchievementCurrentCounter, c.count);
    EXPECT_EQ(AppValueEconomy::Held()->MONEY, before + (c.completed ? kReward : 0));
  }
}

// Merging keeps the further progress of each entry, whichever side holds it. A badge the account
// marks as completed was paid where it was earned, so the flag is taken over without a reward,
// whereas a bare count that reaches the target does pay, as the cases above show.
TEST_F(BadgesTest, TheAccountsCompletionsAndCountsAreTakenWithoutASecondReward) {
  StartWith(List({Badge(ID::BadgeCarrier, 1, false, 2500), Badge(ID::BadgeMasterDriver, 10, false, 900),
                  Badge(ID::BadgeCartel, 5, false, 700), Badge(ID::BadgeFlashyPattern, 1, true, 50)}));
  Login();
  SetBalances(1000, 10);
  Badges().SetAchievement(ID::BadgeCartel);
  Badges().SetAchievement(ID::BadgeCartel);
  Badges().SetAchievement(ID::BadgeFlashyPattern);
  // Taken before the merge, so the later comparison proves that the merge itself caused a new
  // upload.
  const size_t uploads = BadgeUploads().size();
  // The account: the first badge completed elsewhere, the second counted further, the third
  // behind this device, the fourth open.
  Badges().PlayfabGetData(json::Write(List({Badge(ID::BadgeCarrier, 1, false, 2500, 1, true),
                                            Badge(ID::BadgeMasterDriver, 10, false, 900, 6),
                                            Badge(ID::BadgeCartel, 5, false, 700, 1),
                                            Badge(ID::BadgeFlashyPattern, 1, true, 50, 0)})));
  // Entry by entry: the flag comes from the account, 6 beats 0, 2 beats the account's 1, and the
  // badge completed here stays completed although the account has it open.
  EXPECT_TRUE(Live()[0].isCompleted);
  EXPECT_EQ(Live()[1].AchievementCurrentCounter, 6);
  EXPECT_FALSE(Live()[1].isCompleted);
  EXPECT_EQ(Live()[2].AchievementCurrentCounter, 2);
  EXPECT_TRUE(Live()[3].isCompleted);
  EXPECT_EQ(Stored(), Badges().currentAchievementDataset);
  EXPECT_EQ(AppValueEconomy::Held()->MONEY, 1000);
  // 10 + 50 from the completion made here; the 2500 money for BadgeCarrier is not added.
  EXPECT_EQ(AppValueEconomy::Held()->GOLD, 60);
  game.RunFrames(2);
  ASSERT_GT(BadgeUploads().size(), uploads);
  EXPECT_EQ(BadgeUploads().back(), json::Write(Badges().currentAchievementDataset));
  // A badge completed there pays nothing here when stepped again.
  Badges().SetAchievement(ID::BadgeCarrier);
  EXPECT_EQ(AppValueEconomy::Held()->MONEY, 1000);

  // A text that is no list changes nothing.
  const AchievementDataset before = Badges().currentAchievementDataset;
  // A text that cannot be parsed must not reset the live list, so the comparison covers all
  // entries.
  Badges().PlayfabGetData("{broken");
  EXPECT_EQ(Badges().currentAchievementDataset, before);
}

}  // namespace
