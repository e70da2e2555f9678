/*
 * Tests the clock that fetches the date, decides whether a daily reward is due and stores the
 * outcome. The menu load sends the first request, Answer replies to it, and the reading then
 * updates the preferences, the reward flags and the checks in the garage and park managers. A
 * failed reading starts a five second countdown to the next request, while a success ends the
 * countdown, so tests call ReadAgain for another one. Stored values have to be set while a request
 * is pending, before its Answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "garage/GarageManager.h"
#include "modes/ParkLevelController.h"
#include "platform/http/HttpClient.h"
#include "platform/http/LocalHttpClient.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/DailyRewardTimeManager.h"
#include "services/PurchaserIAPStore.h"
#include "tests/support/GameFixture.h"

namespace {

using http::HttpResponse;
using prefs::PlayerPrefs;
using testing_support::GameFixture;

// Builds the JSON reply around a timestamp, with one additional field that the reading has to pass
// over.
std::string Reply(const std::string& datetime) { return R"({"abbreviation":"EST","datetime":")" + datetime + R"("})"; }

// The menu scene with the time service answered by hand.
struct DailyClockTest : ::testing::Test {
  GameFixture game;
  std::shared_ptr<http::LocalHttpClient> time = std::make_shared<http::LocalHttpClient>();

  // The client is installed before Start loads the menu, so the first request already lands in it.
  DailyClockTest() {
    http::HttpClient::Install(time);
    game.UseTimeService();
  }

  DailyRewardTimeManager& clock() { return *DailyRewardTimeManager::Instance; }
  void Start() {
    game.LoadMenu();
    game.RunFrames(2);
  }
  // Exactly one request must be waiting: none means that the reading was not started or the
  // countdown has not run out, and two would mean overlapping readings.
  void Answer(HttpResponse response) {
    ASSERT_EQ(time->Pending(), 1);
    time->Answer(std::move(response));
    game.RunFrames(2);
  }
  // The single frame lets the coroutine send its request, which then waits for Answer.
  void ReadAgain() {
    clock().StartCoroutine(clock().GetTime());
    game.RunFrame();
  }
};

TEST_F(DailyClockTest, FirstDayStoresTheDateAndOffersNoRewardTheNextDayOffersSlotOne) {
  Start();
  ASSERT_EQ(time->RequestedUrls().size(), 1u);
  EXPECT_EQ(time->RequestedUrls()[0], "http://time.test/api/timezone/America/New_York");
  EXPECT_TRUE(clock().DateTime.empty());

  Answer(HttpResponse::Success(Reply("2026-12-18T08:15:00.123456-05:00")));
  EXPECT_EQ(clock().DateTime, "2026-12-18");
  EXPECT_TRUE(game.log().Contains("Success -> URLTime"));
  EXPECT_TRUE(game.log().Contains("timeJson->2026-12-18"));
  EXPECT_EQ(PlayerPrefs::GetString("DaySave"), "2026-12-18");
  EXPECT_EQ(PlayerPrefs::GetString("GetDailyReward"), "No");
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(PlayerPrefs::GetInt("DayCount", -1), 0);
  EXPECT_FALSE(clock().DailyRewardActive);
  EXPECT_TRUE(clock().CloseButtonActive);
  // Both checks run once for each successful reading, even on a first day that offers no reward;
  // the second reading below brings them to 2.
  EXPECT_EQ(GarageManager::Instance->RentDriveCheckRuns, 1);
  EXPECT_EQ(ParkLevelController::Instance->CheckModeActiveRuns, 1);
  EXPECT_FALSE(clock().TimerActive);

  ReadAgain();
  Answer(HttpResponse::Success(Reply("2026-12-19T00:00:01-05:00")));
  EXPECT_EQ(clock().DateTime, "2026-12-19");
  EXPECT_TRUE(clock().DailyRewardActive);
  EXPECT_FALSE(clock().CloseButtonActive);
  EXPECT_EQ(PlayerPrefs::GetString("GetDailyReward"), "Yes");
  EXPECT_EQ(PlayerPrefs::GetString("DaySave"), "2026-12-19");
  EXPECT_EQ(GarageManager::Instance->RentDriveCheckRuns, 2);
  EXPECT_EQ(ParkLevelController::Instance->CheckModeActiveRuns, 2);
}

// Each row replaces the stored state while a request is pending and then answers it with the same
// date, 2026-12-18. Start leaves the request for the first row, and ReadAgain at the end of a row
// leaves the one for the next.
TEST_F(DailyClockTest, StoredStateAndTheDateDecideWhetherARewardIsDue) {
  struct Case {
    const char* daySave;
    int dayCount;
    const char* pending;
    bool active;
    const char* storedAfter;
    // Rows that leave this out expect the reply's date to be stored; the others name the day that
    // has to stay.
    const char* daySaveAfter = "2026-12-18";
  };
  // With 13 claims a new day still stores "Yes", but the reward stays inactive because the run is
  // over. The stored text alone therefore does not say that a reward can be claimed.
  const Case cases[] = {
      {"2026-12-17", 0, "No", true, "Yes"},    // new day
      {"2025-12-31", 0, "No", true, "Yes"},    // a new year
      {"2026-12-17", 12, "No", true, "Yes"},   // slot 13 is the last one
      {"2026-12-17", 13, "No", false, "Yes"},  // all 13 claimed
      {"2026-12-18", 3, "Yes", true, "Yes"},   // same day, still pending
      {"2026-12-18", 3, "No", false, "No"},    // same day, claimed
      {"2026-12-18", 13, "Yes", false, "Yes"},
      // A reply older than the last day seen is no new day, and the later day stays stored.
      {"2026-12-19", 3, "No", false, "No", "2026-12-19"},
      {"2027-01-02", 3, "No", false, "No", "2027-01-02"},
      {"2026-12-19", 3, "Yes", true, "Yes", "2026-12-19"},
      {"zz-not-a-date", 3, "No", true, "Yes"},  // a stored text that is no date is replaced
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.daySave) + " " + std::to_string(c.dayCount) + " " + c.pending);
    PlayerPrefs::SetString("DaySave", c.daySave);
    PlayerPrefs::SetInt("DayCount", c.dayCount);
    PlayerPrefs::SetString("GetDailyReward", c.pending);
    Answer(HttpResponse::Success(Reply("2026-12-18T10:00:00-05:00")));
    // A reading takes the count from the preferences and leaves it unchanged; a claim is what
    // moves it.
    EXPECT_EQ(clock().DayCount, c.dayCount);
    EXPECT_EQ(clock().DailyRewardActive, c.active);
    EXPECT_EQ(clock().CloseButtonActive, !c.active);
    EXPECT_EQ(PlayerPrefs::GetString("GetDailyReward"), c.storedAfter);
    EXPECT_EQ(PlayerPrefs::GetString("DaySave"), c.daySaveAfter);
    ReadAgain();
  }
}

TEST_F(DailyClockTest, FailedReadingsRetryEveryFiveSecondsUntilOneSucceeds) {
  Start();
  Answer(HttpResponse::Failure("Could not resolve host"));
  EXPECT_TRUE(game.log().Contains("Error -> URLTime"));
  EXPECT_TRUE(clock().TimerActive);
  EXPECT_NEAR(clock().timerCount, 5.0f, 0.05f);

  // 4.9 seconds after a failure no new request may be out, and at 4.9 + 0.2 = 5.1 there must be
  // one more. The third attempt gets an empty body instead of an error, which has to lead to a
  // retry just the same.
  for (int attempt = 2; attempt <= 4; ++attempt) {
    game.RunFor(4.9);
    EXPECT_EQ(time->RequestedUrls().size(), static_cast<std::size_t>(attempt - 1));
    game.RunFor(0.2);
    ASSERT_EQ(time->RequestedUrls().size(), static_cast<std::size_t>(attempt)) << "no limit on retries";
    EXPECT_FALSE(clock().TimerActive) << "one reading at a time";
    Answer(attempt == 3 ? HttpResponse::Success("") : HttpResponse::Failure("HTTP status 503", 503));
  }
  EXPECT_EQ(game.log().Count("Error -> URLTime -> NULL"), 1);
  EXPECT_TRUE(clock().DateTime.empty());
  EXPECT_EQ(GarageManager::Instance->RentDriveCheckRuns, 0) << "the checks wait for a date";
  EXPECT_EQ(ParkLevelController::Instance->CheckModeActiveRuns, 0);

  game.RunFor(5.1);
  Answer(HttpResponse::Success(Reply("2026-12-18T10:00:00-05:00")));
  EXPECT_EQ(clock().DateTime, "2026-12-18");
  EXPECT_FALSE(clock().TimerActive);
  // Eleven seconds would cover two retry periods, so a countdown still running would show up as a
  // sixth request.
  game.RunFor(11);
  EXPECT_EQ(time->RequestedUrls().size(), 5u) << "a success stops the countdown";
}

// Without a time host every retry fails the same way: the log says so once, and again only
// when the outcome changes.
TEST_F(DailyClockTest, ARepeatedFailureIsLoggedOnceAndAgainOnlyWhenTheOutcomeChanges) {
  Start();
  // Waits out the countdown after each failure, so that the next call finds a request pending.
  const auto fails = [this](HttpResponse response) {
    Answer(std::move(response));
    game.RunFor(5.1);
  };
  for (int i = 0; i < 4; ++i) fails(HttpResponse::Failure("Could not resolve host"));
  EXPECT_EQ(game.log().Count("Error -> URLTime"), 1);
  fails(HttpResponse::Success(""));
  fails(HttpResponse::Success(""));
  EXPECT_EQ(game.log().Count("Error -> URLTime -> NULL"), 1);
  fails(HttpResponse::Failure("Could not resolve host"));
  // The search text is also the start of the "-> NULL" entry, so that one counts too: one for the
  // first run of host failures, one for the empty replies and one for the host failure after them.
  EXPECT_EQ(game.log().Count("Error -> URLTime"), 3);
  Answer(HttpResponse::Success(Reply("2026-12-18T10:00:00-05:00")));
  // No countdown runs after a success, so the next reading has to be started by hand.
  ReadAgain();
  Answer(HttpResponse::Failure("Could not resolve host"));
  EXPECT_EQ(game.log().Count("Error -> URLTime"), 4) << "a success in between: the failure is news again";
}

// The replies fail at different stages: text that is no JSON, a missing or numeric datetime, a
// text too short for a date, an impossible month or day, and an array in place of an object. The
// pass through the loop also shows that the clock keeps retrying after each of them.
TEST_F(DailyClockTest, AReplyWithoutARealDateIsAFailedReadingAndNeverReachesTheStore) {
  const char* replies[] = {
      "<html>captive portal</html>",
      R"({"utc_offset":"-05:00"})",
      R"({"datetime":20261218})",
      R"({"datetime":"2026-12"})",
      R"({"datetime":"2026-13-01T00:00:00"})",
      R"({"datetime":"2026-02-30T00:00:00"})",
      R"({"datetime":"../../x/yy/zzT"})",
      R"(["datetime","2026-12-18"])",
      R"({"datetime":"9999-12-31T00:00:00"})",  // stored, it would hold the calendar for ever
  };
  Start();
  for (const char* reply : replies) {
    SCOPED_TRACE(reply);
    Answer(HttpResponse::Success(reply));
    EXPECT_FALSE(game.log().Contains("Success -> URLTime")) << "no date was taken";
    EXPECT_TRUE(clock().DateTime.empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("DaySave"));
    EXPECT_FALSE(clock().DailyRewardActive);
    EXPECT_TRUE(clock().TimerActive) << "tried again";
    game.RunFor(5.1);
  }
  EXPECT_EQ(GarageManager::Instance->RentDriveCheckRuns, 0);
  // The date is taken as the reply writes it. Converted to UTC this moment would already be
  // 2028-03-01.
  Answer(HttpResponse::Success(Reply("2028-02-29T23:59:59-05:00")));
  EXPECT_EQ(clock().DateTime, "2028-02-29");
}

TEST_F(DailyClockTest, OnlyANewDateStartsANewStoreVideoDay) {
  Start();
  ASSERT_NE(PurchaserIAPStore::Instance.get(), nullptr);
  PlayerPrefs::SetString("DaySave", "2026-12-18");
  PurchaserIAPStore::SetRewardedVideoCount(1000);  // the day's limit reached
  Answer(HttpResponse::Success(Reply("2026-12-18T10:00:00-05:00")));
  EXPECT_EQ(PurchaserIAPStore::RewardedVideoCount(), 1000);
  // The same date left the count alone; the next date clears it.
  ReadAgain();
  Answer(HttpResponse::Success(Reply("2026-12-19T10:00:00-05:00")));
  EXPECT_EQ(PurchaserIAPStore::RewardedVideoCount(), 0);
}

// The count is cleared when the date is new and the count has reached the limit, and this has to
// work with no store instance to ask.
TEST_F(DailyClockTest, ANewDateStartsANewStoreVideoDayAlsoInAScenesWithoutTheStore) {
  Start();
  PlayerPrefs::SetString("DaySave", "2026-12-17");
  PurchaserIAPStore* store = PurchaserIAPStore::Instance.get();
  ASSERT_NE(store, nullptr);
  // Read while the store still exists. A limit above 1 keeps limit - 1 different from 0, so a
  // count that was kept can be told from one that was cleared.
  const int limit = store->GetSocialAndRewardedVideo(SocialAndRewardedVideoList::RewardedVideo)->DailyWatchLimit;
  ASSERT_GT(limit, 1);
  // The store belongs to the menu scene; the clock lives on in the cities.
  game.world().Destroy(&store->gameObject());
  game.RunFrame();
  ASSERT_EQ(PurchaserIAPStore::Instance.get(), nullptr);

  struct Case {
    int count;
    const char* date;
    int after;
  };
  // The rows build on each other, because each reading stores its date. 12-18 is new at the limit
  // and clears, 12-19 is new but one below the limit and keeps, 12-19 again is no new day, and
  // 12-20 clears the count above the limit.
  for (const Case c : {Case{limit, "2026-12-18", 0}, Case{limit - 1, "2026-12-19", limit - 1},
                       Case{limit + 3, "2026-12-19", limit + 3}, Case{limit + 3, "2026-12-20", 0}}) {
    SCOPED_TRACE(std::to_string(c.count) + " " + c.date);
    PurchaserIAPStore::SetRewardedVideoCount(c.count);
    Answer(HttpResponse::Success(Reply(std::string(c.date) + "T10:00:00-05:00")));
    EXPECT_EQ(PurchaserIAPStore::RewardedVideoCount(), c.after);
    ReadAgain();
  }
}

TEST_F(DailyClockTest, SetDayCountAndResetStoreTheClaim) {
  Start();
  // Written to the preferences only, so the result of 4 + 1 = 5 shows that the claim counts on
  // from the stored value.
  PlayerPrefs::SetInt("DayCount", 4);
  clock().DailyRewardActive = true;
  clock().SetDayCount();
  clock().DailyRewardReset();
  EXPECT_EQ(clock().DayCount, 5);
  EXPECT_EQ(PlayerPrefs::GetInt("DayCount"), 5);
  EXPECT_EQ(PlayerPrefs::GetString("GetDailyReward"), "No");
  EXPECT_FALSE(clock().DailyRewardActive);
  EXPECT_TRUE(clock().CloseButtonActive);

  // A claim on a reply older than the last day seen keeps the later day stored.
  PlayerPrefs::SetString("DaySave", "2026-12-19");
  clock().DateTime = "2026-12-18";
  // SaveTime stores DateTime only when it moves the day forward: 12-18 leaves 12-19 in place,
  // 12-20 replaces it.
  clock().SaveTime();
  EXPECT_EQ(PlayerPrefs::GetString("DaySave"), "2026-12-19");
  clock().DateTime = "2026-12-20";
  clock().SaveTime();
  EXPECT_EQ(PlayerPrefs::GetString("DaySave"), "2026-12-20");
}

}  // namespace
