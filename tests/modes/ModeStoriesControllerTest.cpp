/*
 * Checks how the story progress record is built, loaded, advanced and stored. Nearly all cases put
 * text under the ModeStoriesData key or leave it absent, boot the menu so the holder loads it, and
 * then compare the held record with the stored text. Those two copies are the shared state, so a
 * case that wants to steer the load has to write the text before the boot. Records are mostly
 * compared as written JSON, which catches a change in any written field and not just in the ones a
 * case names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/ModeStoriesTemplates.h"
#include "modes/ModeStoriesController.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/AchievementManager.h"
#include "tests/support/GameFixture.h"

namespace {

using prefs::PlayerPrefs;
using testing_support::GameFixture;
using Stories = ModeStoriesController;

// Owns a game that is built but not yet started, so a test body can fill PlayerPrefs first and
// choose the moment the record is loaded by calling Start.
struct MissionRecordTest : ::testing::Test {
  GameFixture game;

  void Start() {
    game.LoadMenu();
    game.RunFrames(2);
  }
  Stories& holder() { return *Stories::Instance; }
  // The enum value doubles as the position in the category list, which the first test below
  // confirms for the built-in record. There is no bounds check, so pass just the four listed
  // stories.
  Stories::ModeStoriesCategory& story(ModeStoriesList s) {
    return holder().modeStories.modeStoriesCategory[static_cast<int>(s)];
  }
  // Counts instead of searching, so a badge raised twice shows up as 2 and fails a check for once.
  int Raised(AchievementsID id) {
    const auto& raised = AchievementManager::Instance->raisedAchievements;
    return static_cast<int>(std::count(raised.begin(), raised.end(), id));
  }
  // Parses what was really written to PlayerPrefs, independent of the holder's memory. A failed
  // read is reported but does not end the test.
  Stories::ModeStories StoredRecord() {
    Stories::ModeStories read;
    EXPECT_TRUE(json::Read(PlayerPrefs::GetString("ModeStoriesData"), read));
    return read;
  }
};

TEST(MissionEditorRecord, FourStoriesOfTwentyLevelsWithTheKindsTheGoalLinesName) {
  const Stories::ModeStories record = content::DefaultModeStories();
  // An ASSERT because the loop below indexes 0 to 3 and would run past the end of a shorter list.
  ASSERT_EQ(record.modeStoriesCategory.size(), 4u);
  for (int s = 0; s < 4; ++s) {
    const auto& story = record.modeStoriesCategory[s];
    EXPECT_EQ(static_cast<int>(story.modeStoriesList), s);
    EXPECT_EQ(story.CurrentModeLevelIndex, 0);
    EXPECT_EQ(story.modeRule.saveLevelDatas.size(), 20u);
  }
  // Takes the level number counted from 1, so Cargo 13 looks at element 12. The rest of the code
  // counts levels from 0.
  auto kind = [&](ModeStoriesList s, int level) {
    return record.modeStoriesCategory[static_cast<int>(s)].modeRule.saveLevelDatas[level - 1].modeMissions.modeMissionList;
  };
  EXPECT_EQ(kind(ModeStoriesList::Cargo, 13), ModeMissionList::TrafficRules);
  EXPECT_EQ(kind(ModeStoriesList::Taxi, 16), ModeMissionList::PoliceTracking);
  EXPECT_EQ(kind(ModeStoriesList::Cinema, 2), ModeMissionList::SpecialVehicleDelivery);
  EXPECT_EQ(kind(ModeStoriesList::Mafia, 11), ModeMissionList::RunForTheSpecifiedTime);
  // Category 3 is Mafia. Its first level must both ask for police tracking and bring at least one
  // police car to do it.
  const auto& police = record.modeStoriesCategory[3].modeRule.saveLevelDatas[0].modeMissions;
  EXPECT_TRUE(police.PoliceTracking);
  EXPECT_FALSE(police.policeSpawner.empty());
}

TEST_F(MissionRecordTest, AFreshInstallStoresTheEditorRecordAndASecondStartOnlyReadsIt) {
  ASSERT_FALSE(PlayerPrefs::HasKey("ModeStoriesData"));
  Start();
  EXPECT_EQ(PlayerPrefs::GetString("ModeStoriesData"), json::Write(content::DefaultModeStories()));

  // A later start finds the key: the stored text is read as it is, not rewritten.
  Stories::ModeStories stored = content::DefaultModeStories();
  stored.ModeStoriesName = "Stored";
  stored.modeStoriesCategory[2].CurrentModeLevelIndex = 7;
  // Leading blanks are legal JSON that the writer does not produce. Reading and writing the record
  // again would drop them, so finding the same text afterwards proves that nothing was stored.
  const std::string text = "  " + json::Write(stored);
  PlayerPrefs::SetString("ModeStoriesData", text);
  // Puts the held record back to its defaults, so that the name and the index 7 seen below can
  // have come from the stored text alone.
  holder().modeStories = content::DefaultModeStories();
  holder().CheckAndUpdateModeSystem();
  EXPECT_EQ(PlayerPrefs::GetString("ModeStoriesData"), text);
  EXPECT_EQ(holder().modeStories.ModeStoriesName, "Stored");
  EXPECT_EQ(story(ModeStoriesList::Cinema).CurrentModeLevelIndex, 7);
}

// A record stored by an earlier game: the places it holds were mended since (a start moved, a
// police car placed anew). It takes the game's places and keeps its progress; stored again
// with their version, it is only read from then on.
TEST_F(MissionRecordTest, AStoredRecordTakesTheMendedPlacesAndKeepsItsProgress) {
  const Stories::ModeStories builtIn = content::DefaultModeStories();
  Stories::ModeStories stored = builtIn;
  // Two kinds of change are mixed here: the level index and car name are progress and must
  // survive, while positions, rotations and spawner lists are places and must give way to the
  // built-in ones.
  auto& cargo = stored.modeStoriesCategory[0];
  cargo.CurrentModeLevelIndex = 7;
  cargo.modeRule.saveLevelDatas[3].saveCarName = "ALVESSA_PICO_2012";
  cargo.modeRule.saveLevelDatas[10].StartPosition = {-600, 0, -600};
  cargo.modeRule.saveLevelDatas[10].StartRotation = {0, 180, 0};
  cargo.modeRule.saveLevelDatas[0].FinishPosition = {1, 2, 3};
  auto& mafia = stored.modeStoriesCategory[3];
  mafia.CurrentModeLevelIndex = 5;
  mafia.modeRule.saveLevelDatas[5].modeMissions.policeSpawner = {{"PoliceCar", {600, 0, 600}, {0, 90, 0}}};
  // An emptied list counts as an outdated place too, and has to be filled again from the built-in
  // level.
  mafia.modeRule.saveLevelDatas[10].modeMissions.SpecialVehicleSpawner.clear();
  // No ModeStoriesPlacementsVersion is set beside the text, and that absence is what marks the
  // record as older than the current places.
  PlayerPrefs::SetString("ModeStoriesData", json::Write(stored));
  Start();

  // The whole record as built in, but for its progress.
  Stories::ModeStories expected = builtIn;
  // Just these three values differ from the built-in record. A moved position that slipped
  // through, or a progress field that was lost, breaks the comparison of the whole text.
  expected.modeStoriesCategory[0].CurrentModeLevelIndex = 7;
  expected.modeStoriesCategory[0].modeRule.saveLevelDatas[3].saveCarName = "ALVESSA_PICO_2012";
  expected.modeStoriesCategory[3].CurrentModeLevelIndex = 5;
  EXPECT_EQ(json::Write(holder().modeStories), json::Write(expected));
  EXPECT_EQ(PlayerPrefs::GetString("ModeStoriesData"), json::Write(expected));
  EXPECT_EQ(PlayerPrefs::GetInt("ModeStoriesPlacementsVersion"), content::kModeStoriesPlacementsVersion);

  // Up to date: read as it is.
  const std::string text = "  " + json::Write(stored);
  // The text still carries the old places, but the version stored by the first load is now
  // current. The finish at 1, 2, 3 therefore stays, which shows that the version decides and not a
  // comparison of places.
  PlayerPrefs::SetString("ModeStoriesData", text);
  holder().modeStories = builtIn;
  holder().CheckAndUpdateModeSystem();
  EXPECT_EQ(PlayerPrefs::GetString("ModeStoriesData"), text);
  EXPECT_EQ(holder().modeStories.modeStoriesCategory[0].modeRule.saveLevelDatas[0].FinishPosition,
            (engine::Vector3{1, 2, 3}));

  // The account's record of an earlier game, taken on a store where no mission was won, takes
  // the game's places too.
  holder().modeStories = expected;
  // Removes the one car name from the held record, so that its return shows the account's text was
  // taken. The old finish in that same text must still not come along.
  holder().modeStories.modeStoriesCategory[0].modeRule.saveLevelDatas[3].saveCarName.clear();
  holder().PlayfabGetData(json::Write(stored));
  EXPECT_EQ(json::Write(holder().modeStories), json::Write(expected));
}

TEST_F(MissionRecordTest, WinningALevelMovesOnlyThatStoryAndRecordsTheCar) {
  Start();
  story(ModeStoriesList::Cargo).CurrentModeLevelIndex = 4;
  // The level being won is the one the index points at. With index 4 the car goes into element 4
  // and the index then moves to 5, so writing the car after the move would put it on the wrong
  // level.
  holder().UpdateModeSystem(ModeStoriesList::Cargo, "ALVESSA_PICO_2012");
  const Stories::ModeStories stored = StoredRecord();
  EXPECT_EQ(stored.modeStoriesCategory[0].CurrentModeLevelIndex, 5);
  EXPECT_EQ(stored.modeStoriesCategory[0].modeRule.saveLevelDatas[4].saveCarName, "ALVESSA_PICO_2012");
  // The other three stories were at 0 and must still be there, since a win concerns one category.
  for (int s = 1; s < 4; ++s) EXPECT_EQ(stored.modeStoriesCategory[s].CurrentModeLevelIndex, 0);
  EXPECT_EQ(story(ModeStoriesList::Cargo).CurrentModeLevelIndex, 5);
  EXPECT_EQ(Raised(AchievementsID::BadgeCarrier), 0);
}

TEST_F(MissionRecordTest, WinningTheLastLevelRaisesTheStoryBadgeOnceAndStartsTheStoryOver) {
  Start();
  // Index 19 is the last of twenty levels. The win would lead to 20, which is no level, so the
  // index returns to 0 and the badge is due.
  story(ModeStoriesList::Taxi).CurrentModeLevelIndex = 19;
  story(ModeStoriesList::Mafia).CurrentModeLevelIndex = 3;
  holder().UpdateModeSystem(ModeStoriesList::Taxi, "DORVEN_TILLO_2015");
  EXPECT_EQ(Raised(AchievementsID::BadgeVIPTaxi), 1);
  // Counts cannot be negative, so a sum of zero means that none of the other three badges was
  // raised.
  EXPECT_EQ(Raised(AchievementsID::BadgeCarrier) + Raised(AchievementsID::BadgeSplendidDriver) +
                Raised(AchievementsID::BadgeCartel),
            0);
  const Stories::ModeStories stored = StoredRecord();
  EXPECT_EQ(stored.modeStoriesCategory[1].CurrentModeLevelIndex, 0);
  // The car is kept on level 19 even though the index has already gone back to 0.
  EXPECT_EQ(stored.modeStoriesCategory[1].modeRule.saveLevelDatas[19].saveCarName, "DORVEN_TILLO_2015");
  EXPECT_EQ(stored.modeStoriesCategory[3].CurrentModeLevelIndex, 3);
  EXPECT_EQ(stored.modeStoriesCategory[0].CurrentModeLevelIndex, 0);
}

TEST_F(MissionRecordTest, AStoryValueOutsideTheListOnlyStores) {
  Start();
  const std::string before = json::Write(holder().modeStories);
  // With the key gone, any text found at the end must have been stored by the two calls that
  // follow.
  PlayerPrefs::DeleteKey("ModeStoriesData");
  // The valid values are 0 to 3, so 4 and -1 lie just outside at either end. Neither may index the
  // list, and the record must come out unchanged.
  holder().UpdateModeSystem(static_cast<ModeStoriesList>(4), "X");
  holder().UpdateModeSystem(static_cast<ModeStoriesList>(-1), "X");
  EXPECT_EQ(PlayerPrefs::GetString("ModeStoriesData"), before);
}

TEST_F(MissionRecordTest, ALevelTakenBeforeAStoreKeepsItsValues) {
  Start();
  const Stories::SaveLevelDatas* taken = &story(ModeStoriesList::Cinema).modeRule.saveLevelDatas[0];
  // Copied before the store, and the pointer is not read again afterwards: a holder that replaces
  // its record would leave it pointing at freed levels.
  const Stories::SaveLevelDatas copy = *taken;
  holder().UpdateModeSystem(ModeStoriesList::Cinema, "Car");
  // The flow holds its own copy of the level; the holder's record is a fresh one.
  EXPECT_EQ(json::Write(copy), json::Write(content::DefaultModeStories().modeStoriesCategory[2].modeRule.saveLevelDatas[0]));
  EXPECT_EQ(story(ModeStoriesList::Cinema).modeRule.saveLevelDatas[0].saveCarName, "Car");
  EXPECT_EQ(story(ModeStoriesList::Cinema).modeRule.saveLevelDatas[0].FinishPosition, copy.FinishPosition);
}

// An empty stored text is no record: the start stores the built-in one, as on a first run.
TEST_F(MissionRecordTest, AnEmptyStoredRecordIsAFirstRun) {
  PlayerPrefs::SetString("ModeStoriesData", "");
  Start();
  EXPECT_EQ(PlayerPrefs::GetString("ModeStoriesData"), json::Write(content::DefaultModeStories()));
  EXPECT_EQ(json::Write(holder().modeStories), json::Write(content::DefaultModeStories()));
  // An empty text takes the first-run path and not the path for damaged records, so the warning
  // must stay out of the log.
  EXPECT_FALSE(game.log().Contains("ModeStoriesData does not read"));
}

TEST_F(MissionRecordTest, AStoredRecordThatDoesNotReadKeepsTheHeldRecordAndIsReplacedAtTheNextStore) {
  struct Case {
    const char* name;
    std::string text;
  };
  Stories::ModeStories three = content::DefaultModeStories();
  three.modeStoriesCategory.pop_back();
  Stories::ModeStories noLevels = content::DefaultModeStories();
  noLevels.modeStoriesCategory[1].modeRule.saveLevelDatas.clear();
  // The first text is not complete JSON. The other two parse, but have a shape that would send
  // later indexing by story or level out of range, so they must be refused as well.
  for (const Case& c : std::vector<Case>{{"broken", "{\"modeStoriesCategory\": ["},
                                         {"three stories", json::Write(three)},
                                         {"a story without levels", json::Write(noLevels)}}) {
    SCOPED_TRACE(c.name);
    // Each case needs its own boot, because the stored text is judged at load and the log must
    // hold that case's message alone. The fixture's own game stays unstarted here.
    GameFixture fresh;
    PlayerPrefs::SetString("ModeStoriesData", c.text);
    fresh.LoadMenu();
    fresh.RunFrames(2);
    Stories& h = *Stories::Instance;
    EXPECT_TRUE(fresh.log().Contains("ModeStoriesData does not read"));
    EXPECT_EQ(json::Write(h.modeStories), json::Write(content::DefaultModeStories()));
    // The next win stores the held record over the bad text, which brings the four stories back.
    // Taxi goes from 0 to 1.
    h.UpdateModeSystem(ModeStoriesList::Taxi, "Car");
    EXPECT_EQ(StoredRecord().modeStoriesCategory.size(), 4u);
    EXPECT_EQ(h.modeStories.modeStoriesCategory[1].CurrentModeLevelIndex, 1);
  }
}

TEST_F(MissionRecordTest, AStoredLevelIndexOutsideItsStoryStartsTheStoryOver) {
  Stories::ModeStories stored = content::DefaultModeStories();
  // With twenty levels the valid indices are 0 to 19. So 20 and -3 go back to 0, while 19 is the
  // highest value that must be kept.
  stored.modeStoriesCategory[0].CurrentModeLevelIndex = 20;
  stored.modeStoriesCategory[1].CurrentModeLevelIndex = -3;
  stored.modeStoriesCategory[2].CurrentModeLevelIndex = 19;
  PlayerPrefs::SetString("ModeStoriesData", json::Write(stored));
  Start();
  EXPECT_EQ(story(ModeStoriesList::Cargo).CurrentModeLevelIndex, 0);
  EXPECT_EQ(story(ModeStoriesList::Taxi).CurrentModeLevelIndex, 0);
  EXPECT_EQ(story(ModeStoriesList::Cinema).CurrentModeLevelIndex, 19);
  EXPECT_TRUE(game.log().Contains("level index 20 is outside"));
  // Winning from the corrected index stores 1, so the bad 20 is gone from the stored text too.
  holder().UpdateModeSystem(ModeStoriesList::Cargo, "Car");
  EXPECT_EQ(StoredRecord().modeStoriesCategory[0].CurrentModeLevelIndex, 1);
}

}  // namespace
