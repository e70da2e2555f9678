// Where the daily clock takes its date: the time service when one is set, else the backend the
// game signs in to, else (the built-in account) the device's own clock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/device/LocalDate.h"
#include "platform/files/Files.h"
#include "platform/http/HttpClient.h"
#include "platform/http/NetworkHttpClient.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/DailyRewardTimeManager.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/GameFixture.h"

namespace {

using prefs::PlayerPrefs;
using testing_support::GameFixture;

// Checks the choice of address by itself, without a game or a network.
TEST(DailyClockSourceTest, TheTimeServiceComesFirstThenTheBackendThenTheDevice) {
  struct Case {
    const char* timeHost;
    const char* backendHost;
    const char* url;
  };
  // Each row leaves out one more source. The third has a host ending in a slash, which must not
  // double in the address, and with both hosts empty the address is empty too, which stands for
  // the device's clock.
  const Case cases[] = {
      {"http://time.example.org", "http://127.0.0.1:7430", "http://time.example.org/api/timezone/America/New_York"},
      {"", "http://127.0.0.1:7430", "http://127.0.0.1:7430/api/timezone/America/New_York"},
      {"", "https://backend.example.org/", "https://backend.example.org/api/timezone/America/New_York"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DailyRewardTimeManager::TimeUrl(c.timeHost, c.backendHost), c.url) << c.timeHost << " " << c.backendHost;
  }
}

TEST(DailyClockSourceTest, TheShippedSettingsTakeTheDevicesDateAndTheNextDayOffersTheFirstReward) {
  GameFixture game;
  // Set before the menu loads, because the clock reads its date during the start.
  device::SetLocalDate("2026-12-18");
  ASSERT_FALSE(files::ReadFile("settings.json").has_value()) << "the shipped settings alone";
  game.LoadMenu();
  game.RunFrames(3);
  DailyRewardTimeManager& clock = *DailyRewardTimeManager::Instance;
  EXPECT_TRUE(clock.URLTime.empty());
  EXPECT_EQ(clock.DateTime, "2026-12-18");
  EXPECT_EQ(PlayerPrefs::GetString("DaySave"), "2026-12-18");
  // The first date ever seen is only saved; a reward needs a saved day to differ from.
  EXPECT_EQ(PlayerPrefs::GetString("GetDailyReward"), "No");
  EXPECT_FALSE(clock.DailyRewardActive) << "no reward on the first day";

  device::SetLocalDate("2026-12-19");
  // The read is started by hand to stand for a new day without a restart of the game.
  clock.StartCoroutine(clock.GetTime());
  game.RunFrames(2);
  EXPECT_EQ(clock.DateTime, "2026-12-19");
  EXPECT_EQ(PlayerPrefs::GetString("DaySave"), "2026-12-19");
  EXPECT_EQ(PlayerPrefs::GetString("GetDailyReward"), "Yes");
  EXPECT_TRUE(clock.DailyRewardActive);
  // Offering a reward does not raise the count.
  EXPECT_EQ(clock.DayCount, 0) << "slot 1 is the one offered";
}

TEST(DailyClockSourceTest, WithABackendHostAndNoTimeServiceTheDateComesFromTheBackend) {
  // Declared before the server, so the folder is removed only after the process that keeps its
  // database there has ended.
  testing_files::TempFolder temp;
  testing_support::BackendProcess server((temp.Path() / "backend.sqlite").string());
  ASSERT_TRUE(server.Running());
  const std::string url = server.Host() + "/api/timezone/America/New_York";
  // The backend is asked directly first, which gives a date to compare with and shows that the
  // address answers before the game depends on it.
  const http::HttpResponse before = http::NetworkHttpClient::Fetch(url, std::chrono::seconds(10));
  ASSERT_TRUE(before.ok) << before.error;
  const std::string dateBefore = DailyRewardTimeManager::DateOfReply(before.body);
  ASSERT_TRUE(DailyRewardTimeManager::IsDate(dateBefore)) << before.body;

  GameFixture game;
  // The settings have to be in place before the menu loads, as the clock takes its address from
  // them.
  ASSERT_EQ(files::WriteFileAtomic("settings.json", "{\"BackendHost\": \"" + server.Host() + "\"}"), files::Status::Ok);
  // A device clock far from the backend's: the date cannot be the device's.
  device::SetLocalDate("2031-06-01");
  auto network = std::make_shared<http::NetworkHttpClient>(std::chrono::seconds(10));
  // Replaces the process-wide client with one that really connects, so the game's request reaches
  // the server.
  http::HttpClient::Install(network);
  game.LoadMenu();
  const bool read = game.RunUntil(
      [&] {
        // Frames of the game pass much faster than a real reply arrives, so each round waits for
        // the open requests before it looks at the date.
        network->WaitIdle(std::chrono::seconds(10));
        const DailyRewardTimeManager* clock = DailyRewardTimeManager::Instance.get();
        return clock && !clock->DateTime.empty();
      },
      30);
  ASSERT_TRUE(read);
  EXPECT_EQ(DailyRewardTimeManager::Instance->URLTime, url);
  // Asked again after the game has read its date, so that the two answers enclose that moment.
  const http::HttpResponse after = http::NetworkHttpClient::Fetch(url, std::chrono::seconds(10));
  const std::string date = DailyRewardTimeManager::Instance->DateTime;
  // The backend's day may turn between the two questions.
  EXPECT_TRUE(date == dateBefore || date == DailyRewardTimeManager::DateOfReply(after.body)) << date;
  EXPECT_EQ(PlayerPrefs::GetString("DaySave"), date);
  // Takes the real client out again, since it is installed for the whole process and would outlast
  // this test.
  http::HttpClient::Install(nullptr);
}

}  // namespace
