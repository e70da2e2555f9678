/*
 * Checks the career record: its loading and repair, the season and reward figures worked out from
 * it, the day-limited Drift and Free modes, and the exchange with the player's account. The record
 * text, the level index and the mode keys live in PlayerPrefs, and the holder picks up a change
 * when the menu boots or when one of its methods reads them again. Many cases therefore store
 * values first and then call Start or GetParkSystem. The fixture fixes the local date so that the
 * mode openings do not depend on the day of the run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/CareerModeTemplates.h"
#include "modes/ParkLevelController.h"
#include "platform/device/LocalClock.h"
#include "platform/device/LocalDate.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/AchievementManager.h"
#include "services/DailyRewardTimeManager.h"
#include "tests/services/SignInFixture.h"
#include "tests/support/GameFixture.h"

namespace {

using prefs::PlayerPrefs;
using testing_support::GameFixture;
using Park = ParkLevelController;

// Seconds in a day.
constexpr long long kDay = 86400;

// Midnight at the start of the given date, as a day count turned into seconds, the unit in which
// the holder keeps its next-day value. No time zone offset is added.
long long Midnight(int y, int m, int d) {
  long long days = 0;
  EXPECT_TRUE(device::DaysFromCivil(y, m, d, days));
  return days * kDay;
}

struct CareerTest : ::testing::Test {
  GameFixture game;

  // Runs after the game member is built but before a test boots the menu, so the boot already sees
  // this date.
  CareerTest() { device::SetLocalDate("2026-03-10"); }
  // The date is set through a free function and outlives the fixture, so it is set anew for the
  // tests that follow.
  ~CareerTest() override { device::SetLocalDate(""); }

  void Start() {
    game.LoadMenu();
    game.RunFrames(2);
  }
  Park& career() { return *Park::Instance; }
  // A stored record and level, as a player with a career has them.
  void StoreCareer(int levelCountInSeason, int level) {
    // Writes to PlayerPrefs alone. The holder keeps its old values until Start or GetParkSystem
    // reads them.
    Park::ParkSystem system = content::DefaultParkSystem();
    system.parkSystemName = "Stored";
    for (auto& category : system.gameModeCategory) category.modeRule.LevelCountInSeason = levelCountInSeason;
    PlayerPrefs::SetString("ParkSystemData", json::Write(system));
    PlayerPrefs::SetInt("LevelIndex", level);
  }
};

// Mode keys that a player could have from before; a first run rewrites them.
void FirstRunWith(GameFixture& game, const char* storedRecord) {
  // A null pointer leaves the key absent, while an empty string creates it without content. Both
  // must end in the same first run.
  if (storedRecord) PlayerPrefs::SetString("ParkSystemData", storedRecord);
  // The three keys hold the opposite of what a first run sets, so the checks cannot pass on values
  // that were left alone.
  PlayerPrefs::SetString("CareerModeActive", "Locked");
  PlayerPrefs::SetString("DriftModeActive", "Open");
  PlayerPrefs::SetString("FreeModeActive", "Open");
  game.LoadMenu();
  game.RunFrames(2);
  EXPECT_EQ(PlayerPrefs::GetString("CareerModeActive"), "Open");
  EXPECT_EQ(PlayerPrefs::GetString("DriftModeActive"), "Locked");
  EXPECT_EQ(PlayerPrefs::GetString("FreeModeActive"), "Locked");
  Park& holder = *Park::Instance;
  EXPECT_TRUE(holder.CareerModeActive);
  EXPECT_FALSE(holder.DriftModeActive);
  EXPECT_FALSE(holder.FreeModeActive);
  EXPECT_EQ(PlayerPrefs::GetString("ParkSystemData"), json::Write(content::DefaultParkSystem()));
  // The fallback of -1 tells a stored 0 from a key that was not written.
  EXPECT_EQ(PlayerPrefs::GetInt("LevelIndex", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("GameModeCategoryIndex", -1), 0);
  // Guards the indexing below. In a helper, a failed ASSERT leaves the helper and not the calling
  // test.
  ASSERT_EQ(holder.parkSystem.gameModeCategory.size(), 3u);
  EXPECT_FALSE(holder.parkSystem.gameModeCategory[0].modeRule.saveLevelDatas.empty());
  EXPECT_FALSE(holder.parkSystem.gameModeCategory[2].modeRule.saveLevelDatas.empty());
}

TEST_F(CareerTest, ABadFieldTakesTheEditorValueAndTheRestOfTheRecordStays) {
  Park::ParkSystem system = content::DefaultParkSystem();
  system.parkSystemName = "Stored";
  system.gameModeCategory[0].modeRule.saveLevelDatas[1].saveCarName = "Car_X";
  // Gives the field a known number, so that its text can be found and exchanged on the next lines.
  system.gameModeCategory[0].modeRule.StartRewardMoneyCountLevel = 700;
  std::string text = json::Write(system);
  // The searched text is 32 characters long and relies on the writer putting no space after the
  // colon. The result is still valid JSON, with a word where a number belongs, so just this one
  // field is bad.
  text.replace(text.find("\"StartRewardMoneyCountLevel\":700"), 32, "\"StartRewardMoneyCountLevel\":\"lots\"");
  PlayerPrefs::SetString("ParkSystemData", text);
  Start();
  const Park::ModeRule& rule = career().parkSystem.gameModeCategory[0].modeRule;
  EXPECT_EQ(career().parkSystem.parkSystemName, "Stored");
  EXPECT_EQ(rule.saveLevelDatas[1].saveCarName, "Car_X");
  // The bad field falls back to the built-in amount, while the name and the car checked above show
  // that the rest of the text was used.
  EXPECT_EQ(rule.StartRewardMoneyCountLevel, content::DefaultParkSystem().gameModeCategory[0].modeRule.StartRewardMoneyCountLevel);
  EXPECT_TRUE(game.log().Contains("gameModeCategory[0].modeRule.StartRewardMoneyCountLevel"));
  // The text as it was before the repair is kept under a second key.
  EXPECT_EQ(PlayerPrefs::GetString(Park::kParkSystemDataBackupKey), text);
}

TEST_F(CareerTest, FirstRunWithoutARecordStoresTheEditorRecordAndRewritesTheModeKeys) {
  FirstRunWith(game, nullptr);
}

TEST_F(CareerTest, AnEmptyRecordCountsAsAFirstRun) { FirstRunWith(game, ""); }

TEST_F(CareerTest, TheStoredRecordRoundTripsEveryStoredField) {
  Park::ParkSystem system = content::DefaultParkSystem();
  system.gameModeCategory[0].modeRule.LevelMaxMoney = 4200;
  system.gameModeCategory[0].modeRule.saveLevelDatas[1].saveCarName = "Car_X";
  PlayerPrefs::SetString("ParkSystemData", json::Write(system));
  Start();
  EXPECT_EQ(json::Write(career().parkSystem), json::Write(system));
  // Follows one obstacle through the text and back, to cover an enum and a vector inside nested
  // lists by their values and not just by comparing JSON.
  const Park::Obstacles& parked = career().parkSystem.gameModeCategory[0].modeRule.saveLevelDatas[1].obstacles[2];
  EXPECT_EQ(parked.obstacleName, Park::ObstacleNames::Jeep);
  EXPECT_EQ(parked.ObstaclePosition, (engine::Vector3{6, 0, 5}));
}

TEST_F(CareerTest, SeasonValuesFollowTheLevelIndex) {
  Start();
  struct Case {
    int n, level, season;
    float percent;
  };
  // The season is the level divided by the season length and the percentage is the remainder's
  // share: 14 with length 10 gives season 1 and 4 of 10, so 40. Level 20 opens season 2 at 0. A
  // length of 0 must give zeros instead of a division.
  for (const Case& c : std::vector<Case>{{10, 0, 0, 0}, {10, 14, 1, 40}, {10, 20, 2, 0}, {10, 9, 0, 90}, {0, 14, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.n) + "/" + std::to_string(c.level));
    StoreCareer(c.n, c.level);
    career().GetParkSystem();
    EXPECT_EQ(career().SeasonIndex, c.season);
    EXPECT_FLOAT_EQ(career().SeasonPercentiles, c.percent);
    EXPECT_FLOAT_EQ(career().SeasonProgress, c.percent / 100);
  }
}

TEST_F(CareerTest, RewardFormulasReadTheCareerRuleWhateverTheCategory) {
  Park::ParkSystem system = content::DefaultParkSystem();
  // A start reward of 1 in category 1 would show in the amounts below if the formulas followed the
  // selected category.
  system.gameModeCategory[1].modeRule.StartRewardMoneyCountLevel = 1;
  PlayerPrefs::SetString("ParkSystemData", json::Write(system));
  PlayerPrefs::SetInt("GameModeCategoryIndex", 1);
  Start();
  career().GetParkSystem();
  ASSERT_EQ(career().GameModeCategoryIndex, 1);
  // The built-in career rule pays 500 plus 65 a level up to 5000. Level 69 gives 500 + 4485 =
  // 4985, and level 70 would give 5050 and is held at the cap.
  for (auto [level, money] : std::vector<std::pair<int, int>>{{0, 500}, {10, 1150}, {69, 4985}, {70, 5000}, {1000, 5000}}) {
    EXPECT_EQ(career().GetRewardMoneyLevel(level), money) << level;
  }
  EXPECT_EQ(career().GetFailRewardMoneyLevel(), 100);
  EXPECT_EQ(career().GetRewardGoldSeason(0), 50);
  // Gold grows by 25 a season, so season 2 gives 50 + 50. Money grows by 7500, from 10000 to
  // 17500.
  EXPECT_EQ(career().GetRewardGoldSeason(2), 100);
  EXPECT_EQ(career().GetRewardMoneySeason(0), 10000);
  EXPECT_EQ(career().GetRewardMoneySeason(1), 17500);
}

TEST_F(CareerTest, ASumEqualToTheCapPaysTheCap) {
  Park::ParkSystem system = content::DefaultParkSystem();
  // Level 10 gives 500 + 650 = 1150, exactly this cap. Level 11 would give 1215 and is cut to it,
  // and level 9 stays below at 1085.
  system.gameModeCategory[0].modeRule.LevelMaxMoney = 1150;
  PlayerPrefs::SetString("ParkSystemData", json::Write(system));
  Start();
  EXPECT_EQ(career().GetRewardMoneyLevel(10), 1150);
  EXPECT_EQ(career().GetRewardMoneyLevel(11), 1150);
  EXPECT_EQ(career().GetRewardMoneyLevel(9), 1085);
}

TEST_F(CareerTest, SetLevelForSeasonRewindsOnlyToAnEarlierSeasonAndAlwaysStores) {
  Start();
  struct Case {
    int season, level;
  };
  // Level 25 with ten levels a season lies in season 2. An earlier season goes to its first level,
  // so 1 gives 10. The current season keeps 25 and does not fall back to 20, a later one changes
  // nothing, and -1 ends at 0.
  for (const Case& c : std::vector<Case>{{0, 0}, {1, 10}, {2, 25}, {3, 25}, {-1, 0}}) {
    SCOPED_TRACE(c.season);
    // Stored anew in each round, because the round before may have rewound the level.
    StoreCareer(10, 25);
    career().GetParkSystem();
    // The changed name shows up in the stored text even in the rounds where the level stays the
    // same, which proves the store.
    career().parkSystem.parkSystemName = "Changed";
    career().SetLevelForSeason(c.season);
    EXPECT_EQ(career().LevelIndex, c.level);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelIndex", -1), c.level);
    EXPECT_NE(PlayerPrefs::GetString("ParkSystemData").find("\"Changed\""), std::string::npos);
  }
}

TEST_F(CareerTest, ASeasonRewardIsDueOnTheFirstLevelOfALaterSeasonAndRaisesTheBadge) {
  Start();
  // The boot may have raised achievements of its own, so the checks compare with this count.
  const size_t before = AchievementManager::Instance->raisedAchievements.size();
  // The level is changed in PlayerPrefs alone, so the check has to read it from there. Level 11 is
  // already the second of its season, and 0 is a first level with no finished season before it.
  // Level 10 is the first that qualifies.
  PlayerPrefs::SetInt("LevelIndex", 11);
  EXPECT_FALSE(career().CheckSeasonReward());
  EXPECT_EQ(AchievementManager::Instance->raisedAchievements.size(), before);
  PlayerPrefs::SetInt("LevelIndex", 0);
  EXPECT_FALSE(career().CheckSeasonReward());
  PlayerPrefs::SetInt("LevelIndex", 10);
  EXPECT_TRUE(career().CheckSeasonReward());
  ASSERT_EQ(AchievementManager::Instance->raisedAchievements.size(), before + 1);
  EXPECT_EQ(AchievementManager::Instance->raisedAchievements.back(), AchievementsID::BadgeExperienced);
}

TEST_F(CareerTest, AnOpeningDatedTodayStaysOpenUntilMidnightAndOneFromAnotherDayLocks) {
  Start();
  PlayerPrefs::SetString("DriftModeActive", "Open");
  // The Drift stamp is the fixture's date and the Free stamp the day before, so one call shows
  // both outcomes.
  PlayerPrefs::SetString("DriftModeTimer", "2026-03-10");
  PlayerPrefs::SetString("FreeModeActive", "Open");
  PlayerPrefs::SetString("FreeModeTimer", "2026-03-09");
  career().CheckModeActive();
  EXPECT_TRUE(career().DriftModeActive);
  // The opening ends with the day it was made on, at the next midnight, and not 24 hours after it.
  EXPECT_EQ(career().DriftModeNextDay, Midnight(2026, 3, 11));
  EXPECT_TRUE(PlayerPrefs::HasKey("DriftModeTimer"));
  EXPECT_FALSE(career().FreeModeActive);
  EXPECT_EQ(PlayerPrefs::GetString("FreeModeActive"), "Locked");
  // Locking also removes the stamp, so no old date is left to be judged at the next check.
  EXPECT_FALSE(PlayerPrefs::HasKey("FreeModeTimer"));

  // The daily clock's date, once it has one, decides over the device's.
  DailyRewardTimeManager::Instance->DateTime = "2026-03-11";
  career().CheckModeActive();
  EXPECT_FALSE(career().DriftModeActive);
  EXPECT_FALSE(PlayerPrefs::HasKey("DriftModeTimer"));
  EXPECT_TRUE(career().CareerModeActive);
}

TEST_F(CareerTest, ADayStampThatDoesNotParseLocksBothModes) {
  Start();
  // A different order of parts, a day February does not have, a month without its leading zero,
  // and a word. The last two show that the form must match exactly.
  for (const char* stamp : {"10.03.2026", "2026-02-30", "2026-3-10", "tomorrow"}) {
    SCOPED_TRACE(stamp);
    PlayerPrefs::SetString("DriftModeActive", "Open");
    // Drift carries a good stamp of today, yet it must lock too: one unreadable stamp closes both
    // modes.
    PlayerPrefs::SetString("DriftModeTimer", "2026-03-10");
    PlayerPrefs::SetString("FreeModeActive", "Open");
    PlayerPrefs::SetString("FreeModeTimer", stamp);
    // Without this, the message of an earlier stamp would satisfy the check in the later rounds.
    game.log().Clear();
    career().CheckModeActive();
    EXPECT_TRUE(game.log().Contains("ERROR -> CheckModeActive() -> "));
    EXPECT_FALSE(career().DriftModeActive);
    EXPECT_FALSE(career().FreeModeActive);
    EXPECT_FALSE(PlayerPrefs::HasKey("DriftModeTimer"));
    EXPECT_FALSE(PlayerPrefs::HasKey("FreeModeTimer"));
  }
}

using CareerUploadTest = testing_support::SignInFixture;

TEST_F(CareerUploadTest, ANewLevelIsAppendedStoredAndUploaded) {
  SignInAs("g-1", "Deniz");
  Start();
  game.RunFrames(3);
  Park& career = *Park::Instance;
  EXPECT_TRUE(Uploaded("ParkSystemDataset").empty()) << "the first run stores locally only";
  // Read before the update, since the old size is both the index the new level must get and the
  // number in the log line.
  const size_t levels = career.parkSystem.gameModeCategory[0].modeRule.saveLevelDatas.size();
  career.LevelIndex = 3;  // what a won level leaves
  career.UpdateParkSystem(Park::GameModeList::CAREER, "Car_7", {1, 2, 3}, {0, 90, 0}, {4, 5, 6}, {0, 180, 0});
  game.RunFrames(3);
  EXPECT_TRUE(game.log().Contains("SAVE->" + std::to_string(levels)));
  const auto& stored = career.parkSystem.gameModeCategory[0].modeRule.saveLevelDatas;
  ASSERT_EQ(stored.size(), levels + 1);
  EXPECT_EQ(stored.back().levelIndex, static_cast<int>(levels));
  EXPECT_EQ(stored.back().saveCarName, "Car_7");
  EXPECT_EQ(stored.back().FinishRotation, (engine::Vector3{0, 180, 0}));
  EXPECT_TRUE(stored.back().obstacles.empty());
  const std::string text = PlayerPrefs::GetString("ParkSystemData");
  EXPECT_EQ(text, json::Write(career.parkSystem));
  // Compares the whole list of uploads, so a second upload of the record would fail as well as a
  // missing one or a different text.
  EXPECT_EQ(Uploaded("ParkSystemDataset"), std::vector<std::string>{text});
  EXPECT_EQ(PlayerPrefs::GetInt("LevelIndex"), 3);
  // The level index travels on its own, as text, beside the record.
  EXPECT_EQ(Uploaded("ParkSystemLevelIndex"), std::vector<std::string>{"3"});
}

TEST_F(CareerTest, AnUnreadableRecordIsSaidOnceUntilTheNextStore) {
  PlayerPrefs::SetString("ParkSystemData", "garbage");
  Start();
  // Start has already read the bad text once, so these repeats must add no further message.
  for (int read = 0; read < 4; ++read) career().GetParkSystem();
  EXPECT_EQ(game.log().Count("ParkSystemData does not read, the held career record is kept"), 1);
  // A store puts a readable record back and lets the message be given again. The next bad text is
  // read twice and adds one, which makes 2.
  career().SaveParkSystem(false);
  PlayerPrefs::SetString("ParkSystemData", "garbage again");
  career().GetParkSystem();
  career().GetParkSystem();
  EXPECT_EQ(game.log().Count("ParkSystemData does not read, the held career record is kept"), 2);
}

TEST_F(CareerTest, ADamagedRecordOrIndexIsReplacedAndAnUnreadableDownloadChangesNothing) {
  // Valid JSON of the wrong shape: there is one category instead of three, and it has a number for
  // a name. Unlike a single bad field, this is refused as a whole.
  PlayerPrefs::SetString("ParkSystemData", R"({"parkSystemName":"x","gameModeCategory":[{"GameModeName":1}]})");
  // The three categories have the indices 0 to 2, so 7 falls back to 0, as does the negative
  // level.
  PlayerPrefs::SetInt("GameModeCategoryIndex", 7);
  PlayerPrefs::SetInt("LevelIndex", -4);
  Start();
  EXPECT_TRUE(game.log().Contains("ParkSystemData does not read"));
  EXPECT_EQ(json::Write(career().parkSystem), json::Write(content::DefaultParkSystem()));
  EXPECT_EQ(career().GameModeCategoryIndex, 0);
  EXPECT_EQ(career().LevelIndex, 0);
  EXPECT_EQ(career().SeasonIndex, 0);

  career().SaveParkSystem(false);
  EXPECT_EQ(PlayerPrefs::GetString("ParkSystemData"), json::Write(content::DefaultParkSystem()));
  const std::string before = PlayerPrefs::GetString("ParkSystemData");
  career().PlayfabGetData(R"({"parkSystemName":"remote","gameModeCategory":[]})");
  // Level 42 is further than the held 0, but the record that came with it has no categories, so
  // neither of the two may be taken.
  career().PlayfabGetDataLevelIndex("42");
  career().GetParkSystem();
  EXPECT_EQ(PlayerPrefs::GetString("ParkSystemData"), before);
  EXPECT_EQ(career().LevelIndex, 0);
}

TEST_F(CareerTest, TheAccountsCareerIsTakenOnlyWhenItIsFurtherAndHoldsItsLevel) {
  Start();
  Park::ParkSystem account = content::DefaultParkSystem();
  auto& levels = account.gameModeCategory[0].modeRule.saveLevelDatas;
  ASSERT_FALSE(levels.empty());
  // Four levels have the indices 0 to 3, which makes 3 the furthest level this account record can
  // hold.
  levels.resize(4, levels.front());
  levels.back().saveCarName = "made on the other device";
  const std::string text = json::Write(account);
  struct Case {
    const char* index;
    int taken;  // the level afterwards
  };
  // The rounds build on each other. 5 is further but has no level in the record, and "abc" and -1
  // are no level index at all. 3 is taken, and after that 2 is behind the held level and changes
  // nothing.
  for (const Case c : {Case{"5", 0}, Case{"abc", 0}, Case{"-1", 0}, Case{"3", 3}, Case{"2", 3}}) {
    SCOPED_TRACE(c.index);
    // The record is handed over first and the index after it, and both are needed: whether the
    // record is taken depends on the level that comes with it.
    career().PlayfabGetData(text);
    career().PlayfabGetDataLevelIndex(c.index);
    EXPECT_EQ(career().LevelIndex, c.taken);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelIndex"), c.taken);
  }
  EXPECT_EQ(career().parkSystem.gameModeCategory[0].modeRule.saveLevelDatas.back().saveCarName,
            "made on the other device");
}

}  // namespace
