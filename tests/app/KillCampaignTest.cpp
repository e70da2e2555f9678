// The game killed with SIGKILL at seeded random moments of a scripted buying loop, then started
// again on the same folder: after every kill the store opens and passes SQLite's integrity
// check, and after the restart (its login, the download merged into the store, the uploads)
// the money and gold still add up (balance plus the prices of the cars bought, less the badge
// rewards paid, is what the player started with) and the account's copy holds the same
// balances. The moment is measured in bytes of the game's output, not in time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "content/VehicleCatalogue.h"
#include "frame/GameSettings.h"
#include "frame/VehicleDatasetText.h"
#include "platform/backend/BackendCore.h"
#include "platform/gameservice/DesktopGameService.h"
#include "platform/json/Json.h"
#include "platform/prefs/PreferenceStore.h"
#include "services/AchievementManager.h"
#include "tests/platform/files/TempFolder.h"

namespace {

// Each run is a killed start and a short restart.
constexpr int kRuns = 100;
constexpr int kFirstRunMoney = 20000;

std::string BuyingScript() {
  std::string script = "wait 24\npress AcceptButton\nwait 2\npress CarShopButton\nwait 1\n";
  for (int i = 0; i < 6; ++i) {
    script += "press NextVehicleButton\nwait 0.2\npress BuyButton\nwait 0.2\npress AcceptButton\nwait 0.5\n";
  }
  return script + "quit\n";
}

// A start that only signs in, syncs and quits.
constexpr const char* kRestartScript = "wait 10\nquit\n";

// Runs the game and kills it once `killAfter` bytes of its output have arrived (never, for a
// negative count). Returns the bytes read.
long long RunGame(const std::string& script, const std::filesystem::path& data, long long killAfter) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    const int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 2);
    ::execl(CARPARK_BINARY, CARPARK_BINARY, "--fast", "--script", script.c_str(), "--data-dir", data.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  long long total = 0;
  char buffer[4096];
  bool killed = false;
  for (;;) {
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    total += n;
    if (!killed && killAfter >= 0 && total >= killAfter) {
      ::kill(child, SIGKILL);
      killed = true;
    }
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return total;
}

std::string IntegrityCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

// The balances the folder's embedded account store holds for its identity; empty when it has
// none yet.
std::optional<std::pair<int, int>> AccountBalances(const std::filesystem::path& data) {
  std::ifstream in(data / gameservice::DesktopGameService::kFileName);
  const std::string identity((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto id = json::Parse(identity);
  if (!id || !id->is_object() || !std::filesystem::exists(data / "backend.sqlite")) return std::nullopt;
  std::string error;
  auto core = backend::BackendCore::Open(data / "backend.sqlite", error);
  if (!core) return std::nullopt;
  const json::Value login = {{"TitleId", GameSettings::Get("PlayfabTitleID")},
                             {"CustomId", id->value("PlayerId", "")},
                             {"Secret", id->value("Secret", "")}};
  const auto opened = json::Parse(core->Handle("LoginWithCustomID", "", json::Dump(login)).body);
  if (!opened || !opened->contains("data")) return std::nullopt;
  const json::Value ask = {{"PlayFabId", (*opened)["data"].value("PlayFabId", "")}};
  const auto reply = json::Parse(core->Handle("GetUserData", (*opened)["data"].value("SessionTicket", ""), json::Dump(ask)).body);
  if (!reply || !reply->contains("data")) return std::nullopt;
  const json::Value& map = (*reply)["data"]["Data"];
  if (!map.is_object() || !map.contains("PelkMoney")) return std::nullopt;
  // Gold reaches the account only once it changed.
  const std::string gold = map.contains("RozoZiru") ? map["RozoZiru"].value("Value", "0") : "0";
  return std::pair{std::atoi(map["PelkMoney"].value("Value", "").c_str()), std::atoi(gold.c_str())};
}

struct Ledger {
  bool started = false;  // the first-run balances were stored
  long long money = 0;   // what the player started with, as the store accounts for it
  long long gold = 0;
};

Ledger Account(const prefs::PreferenceStore& store) {
  Ledger ledger;
  if (!store.HasKey("MONEY")) return ledger;
  ledger.started = true;
  ledger.money = store.GetInt("MONEY");
  ledger.gold = store.GetInt("GOLD");
  const VehicleDataset& catalogue = content::BuiltInVehicleCatalogue().saveVehicleDataset;
  const VehicleDatasetText cars = VehicleDatasetText::Read(store.GetString("VehicleDataset"), &catalogue);
  if (cars.dataset) {
    for (const VehicleData& car : cars.dataset->VehicleData) {
      bool ownedFromTheStart = false;
      for (const VehicleData& shop : catalogue.VehicleData) {
        if (shop.vehicleID == car.vehicleID) ownedFromTheStart = shop.isBuy;
      }
      if (!car.isBuy || ownedFromTheStart || car.OnlyRewardAds) continue;
      (car.BuyWithGold ? ledger.gold : ledger.money) += car.VehiclePrice;
    }
  }
  AchievementDataset badges;
  int skipped = 0;
  std::string error;
  if (AchievementManager::ReadDataset(store.GetString("AchievementDataset"), badges, skipped, error)) {
    for (const Achievements& badge : badges.achievements) {
      if (badge.isCompleted) (badge.rewardRozoZiruActive ? ledger.gold : ledger.money) -= badge.rewardPrice;
    }
  }
  return ledger;
}

TEST(KillCampaignTest, EveryKillAndRestartLeavesAWholeStoreWhoseMoneyAddsUpAndAnAccountThatAgrees) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the campaign is about the store on disk; it runs in the plain build";
#endif
  testing_files::TempFolder temp;
  const std::filesystem::path script = temp.Path() / "buying.txt";
  std::ofstream(script) << BuyingScript();
  const std::filesystem::path restart = temp.Path() / "restart.txt";
  std::ofstream(restart) << kRestartScript;

  // One whole run: its output length spans the moments to kill at, and it must buy something.
  const std::filesystem::path whole = temp.Path() / "whole";
  const long long length = RunGame(script.string(), whole, -1);
  ASSERT_GT(length, 0);
  {
    auto opened = prefs::PreferenceStore::Open(whole / "prefs.sqlite");
    ASSERT_TRUE(opened.store);
    const Ledger ledger = Account(*opened.store);
    ASSERT_TRUE(ledger.started);
    EXPECT_LT(opened.store->GetInt("MONEY"), kFirstRunMoney) << "the script bought nothing";
    EXPECT_EQ(ledger.money, kFirstRunMoney);
    EXPECT_EQ(ledger.gold, 0);
  }

  std::mt19937 random(20261218);
  int started = 0;
  int synced = 0;
  for (int run = 0; run < kRuns; ++run) {
    const long long at = std::uniform_int_distribution<long long>(0, length)(random);
    SCOPED_TRACE("run " + std::to_string(run) + ", killed after " + std::to_string(at) + " bytes");
    const std::filesystem::path data = temp.Path() / ("run" + std::to_string(run));
    RunGame(script.string(), data, at);
    const std::filesystem::path file = data / "prefs.sqlite";
    if (!std::filesystem::exists(file)) continue;
    EXPECT_EQ(IntegrityCheck(file), "ok");
    {
      auto opened = prefs::PreferenceStore::Open(file);
      ASSERT_TRUE(opened.store);
      EXPECT_EQ(opened.status, prefs::OpenStatus::Ok);
    }
    RunGame(restart.string(), data, -1);
    auto opened = prefs::PreferenceStore::Open(file);
    ASSERT_TRUE(opened.store);
    const Ledger ledger = Account(*opened.store);
    if (!ledger.started) continue;
    ++started;
    EXPECT_EQ(ledger.money, kFirstRunMoney);
    EXPECT_EQ(ledger.gold, 0);
    if (const auto account = AccountBalances(data)) {
      ++synced;
      EXPECT_EQ(account->first, opened.store->GetInt("MONEY"));
      EXPECT_EQ(account->second, opened.store->GetInt("GOLD"));
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  EXPECT_GT(started, kRuns / 2);
  // A run killed before the privacy consent starts again without signing in.
  EXPECT_GT(synced, kRuns / 4);
}

}  // namespace
