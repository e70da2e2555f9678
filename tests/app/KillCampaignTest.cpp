// The game killed with SIGKILL, then started again on the same folder: at seeded random
// moments of a scripted buying loop (the moment measured in bytes of the game's output, not in
// time), and at every disk sync of scripted actions (counted by a preloaded library). After
// every kill the store opens and passes SQLite's integrity check, and after the restart (its
// login, the download merged into the store, the uploads) the money and gold still add up and
// the account's copy holds the same balances.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "frame/VehicleCatalogue.h"
#include "frame/GameSettings.h"
#include "frame/VehicleDatasetText.h"
#include "platform/backend/BackendCore.h"
#include "platform/engine/EnumName.h"
#include "platform/gameservice/DesktopGameService.h"
#include "platform/json/Json.h"
#include "platform/prefs/PreferenceStore.h"
#include "services/AchievementManager.h"
#include "services/DailyRewardTimeManager.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/ChildProcess.h"

namespace {

// Each run is a killed start and a short restart.
constexpr int kRuns = 100;
// Runs of the game at once.
constexpr int kParallelRuns = 4;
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

// The environment of the game's runs: this one's, and the preloaded sync counter that kills
// the game at sync `killAtSync` (never, for 0).
std::vector<std::string> GameEnvironment(long killAtSync) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (entry.starts_with("LD_PRELOAD=") || entry.starts_with("CARPARK_KILL_AT_SYNC=")) continue;
    env.emplace_back(entry);
  }
  if (killAtSync > 0) {
    env.push_back(std::string("LD_PRELOAD=") + CARPARK_SYNC_KILL);
    env.push_back("CARPARK_KILL_AT_SYNC=" + std::to_string(killAtSync));
  }
  return env;
}

struct RunResult {
  long long bytes = 0;
  bool killed = false;  // by SIGKILL, ours or the sync counter's
};

// Runs the game and kills it once `killAfter` bytes of its output have arrived (never, for a
// negative count), or at the sync the environment names.
RunResult RunGame(const std::string& script, const std::filesystem::path& data, long long killAfter,
                  long killAtSync = 0) {
  testing_support::ChildProcess game({CARPARK_BINARY, "--fast", "--script", script, "--data-dir", data.string()}, {},
                                     "/dev/null", GameEnvironment(killAtSync));
  if (!game.Started()) return {-1, false};
  RunResult result;
  bool killed = false;
  // A run takes seconds; the limit is for a game that hangs on a loaded machine.
  while (const auto some = game.ReadSome(std::chrono::minutes(10))) {
    result.bytes += static_cast<long long>(some->size());
    if (!killed && killAfter >= 0 && result.bytes >= killAfter) {
      ::kill(game.Pid(), SIGKILL);
      killed = true;
    }
  }
  result.killed = game.Wait(std::chrono::minutes(1)) == 128 + SIGKILL;
  return result;
}

// Runs job(0) .. job(count - 1) on a few threads at once: each job is a game run or two, and
// the machine has cores to spare for them.
void RunJobs(int count, const std::function<void(int)>& job) {
  std::atomic<int> next{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kParallelRuns; ++t) {
    threads.emplace_back([&] {
      for (int i = next++; i < count; i = next++) job(i);
    });
  }
  for (std::thread& thread : threads) thread.join();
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
// none yet, or, unless `unchanged` gives the balances it started with, no money yet.
std::optional<std::pair<int, int>> AccountBalances(const std::filesystem::path& data,
                                                   std::optional<std::pair<int, int>> unchanged = std::nullopt) {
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
  if (!map.is_object()) return std::nullopt;
  // A balance reaches the account only once it changed.
  if (!map.contains("PelkMoney") && !unchanged) return std::nullopt;
  const int money = map.contains("PelkMoney") ? std::atoi(map["PelkMoney"].value("Value", "").c_str()) : unchanged->first;
  const int gold = map.contains("RozoZiru") ? std::atoi(map["RozoZiru"].value("Value", "0").c_str())
                                            : (unchanged ? unchanged->second : 0);
  return std::pair{money, gold};
}

// What a store's balances come to once what the player has is counted back as the money and
// gold paid for it and the rewards paid are taken off again: a store the game kept whole keeps
// this at what the player started with, whatever was bought or won.
struct Ledger {
  bool started = false;  // the first-run balances were stored
  long long money = 0;
  long long gold = 0;
  int dailyClaims = 0;
  bool dailyPending = false;  // a daily reward is offered to claim
  bool decalWithoutImage = false;
};

// The customizations' prices, as the scripts below buy them.
constexpr int kWheelPrice = 2500;
constexpr int kPaintPrice = 10000;
constexpr int kDecalPrice = 1000;
constexpr int kFirstDailyReward = 1000;

const VehicleData* Find(const VehicleDataset& cars, VehicleID id) {
  for (const VehicleData& car : cars.VehicleData) {
    if (car.vehicleID == id) return &car;
  }
  return nullptr;
}

// `before` is what the player had at the start: the cars owned then cost nothing here, and
// with `customizations` every paint, decal and wheel added since counts at its price.
Ledger Account(const prefs::PreferenceStore& store, const VehicleDataset& before, bool customizations,
               const std::filesystem::path& data = {}) {
  Ledger ledger;
  if (!store.HasKey("MONEY")) return ledger;
  ledger.started = true;
  ledger.money = store.GetInt("MONEY");
  ledger.gold = store.GetInt("GOLD");
  const VehicleDataset& catalogue = content::BuiltInVehicleCatalogue().saveVehicleDataset;
  const VehicleDatasetText cars = VehicleDatasetText::Read(store.GetString("VehicleDataset"), &catalogue);
  if (cars.dataset) {
    for (const VehicleData& car : cars.dataset->VehicleData) {
      const VehicleData* was = Find(before, car.vehicleID);
      if (car.isBuy && !(was && was->isBuy) && !car.OnlyRewardAds) {
        (car.BuyWithGold ? ledger.gold : ledger.money) += car.VehiclePrice;
      }
      if (!customizations || !was) continue;
      const Modification& now = car.modification;
      const Modification& then = was->modification;
      if (now.BuyedWheelList.size() > then.BuyedWheelList.size()) {
        ledger.money += kWheelPrice * static_cast<long long>(now.BuyedWheelList.size() - then.BuyedWheelList.size());
      }
      if (!(now.currentColorMainColor == then.currentColorMainColor)) ledger.money += kPaintPrice;
      if (now.ColorDecalActive && !then.ColorDecalActive) {
        ledger.money += kDecalPrice;
        const auto image = data / "DecalSavedOutput" / ("Decal_" + std::string(engine::EnumName(car.vehicleID)) + ".jpg");
        if (!data.empty() && !std::filesystem::exists(image)) ledger.decalWithoutImage = true;
      }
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
  ledger.dailyClaims = store.GetInt("DayCount");
  if (ledger.dailyClaims >= 1) ledger.money -= kFirstDailyReward;
  ledger.dailyPending = store.GetString("GetDailyReward").find("Yes") != std::string::npos;
  return ledger;
}

Ledger Account(const prefs::PreferenceStore& store) {
  return Account(store, content::BuiltInVehicleCatalogue().saveVehicleDataset, false);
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
  const long long length = RunGame(script.string(), whole, -1).bytes;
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
  std::vector<long long> moments;
  for (int run = 0; run < kRuns; ++run) moments.push_back(std::uniform_int_distribution<long long>(0, length)(random));
  std::atomic<int> started = 0;
  std::atomic<int> synced = 0;
  RunJobs(kRuns, [&](int run) {
    const long long at = moments[static_cast<std::size_t>(run)];
    SCOPED_TRACE("run " + std::to_string(run) + ", killed after " + std::to_string(at) + " bytes");
    const std::filesystem::path data = temp.Path() / ("run" + std::to_string(run));
    RunGame(script.string(), data, at);
    const std::filesystem::path file = data / "prefs.sqlite";
    if (!std::filesystem::exists(file)) return;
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
    if (!ledger.started) return;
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
  });
  EXPECT_GT(started, kRuns / 2);
  // A run killed before the privacy consent starts again without signing in.
  EXPECT_GT(synced, kRuns / 4);
}

// Answers the daily clock's question with the day it is told.
class TimeService {
 public:
  TimeService() {
    server_.Get(std::string(DailyRewardTimeManager::kTimePath), [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      res.set_content("{\"datetime\": \"" + day_ + "T10:00:00.000000-05:00\"}", "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~TimeService() {
    server_.stop();
    thread_.join();
  }
  void SetDay(std::string day) {
    std::lock_guard lock(mutex_);
    day_ = std::move(day);
  }
  std::string Host() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  std::mutex mutex_;
  std::string day_ = "2020-01-01";
  int port_ = 0;
  std::thread thread_;
};

// A start whose daily reward is claimed, then a car bought (which pays the second-car badge)
// and the wheel spun.
constexpr const char* kDailyCarAndSpinScript = R"(until 300 Day1
press Day1
until 300 CloseButton
press CloseButton
until 300 CarShopButton
press CarShopButton
until 300 NextVehicleButton
press NextVehicleButton
wait 0.5
press BuyButton
until 300 AcceptButton
press AcceptButton
wait 2
press MainMenuButton
until 300 LuckyWheelButton
press LuckyWheelButton
until 300 SpinButton
press SpinButton
wait 20
press CloseButton
wait 2
quit
)";

// A start whose daily reward is claimed, then the first car given a wheel, a paint and a decal.
constexpr const char* kDailyAndCustomizationsScript = R"(until 300 Day1
press Day1
until 300 CloseButton
press CloseButton
until 300 GarageButton
press GarageButton
until 300 CustomizeButton
press CustomizeButton
until 300 PartsButton
press PartsButton
until 300 ScrollUpButton
press ScrollUpButton
wait 2
press ScrollUpButton
until 300 Wheel_Wheel_ORVANTE_GRANDEZZA
press Wheel_Wheel_ORVANTE_GRANDEZZA
until 300 BUY (BuyButton)
press BuyButton
wait 2
press BackButton
until 300 PaintButton
press PaintButton
until 300 MainColorPickerNextHueButton
press MainColorPickerNextHueButton
until 300 10,000 money (BuyButton)
press BuyButton
wait 2
press BackButton
until 300 WrapButton
press WrapButton
until 300 AcceptButton
press AcceptButton
until 300 DoneButton
press DoneButton
until 300 OpenDecalListButton
press OpenDecalListButton
until 300 Decal_Flags_21
press Decal_Flags_21
until 300 1,000 money (BuyButton)
press BuyButton
wait 5
quit
)";

std::optional<VehicleDataset> StoredCars(const prefs::PreferenceStore& store) {
  const VehicleDataset& catalogue = content::BuiltInVehicleCatalogue().saveVehicleDataset;
  VehicleDatasetText cars = VehicleDatasetText::Read(store.GetString("VehicleDataset"), &catalogue);
  if (!cars.dataset) return std::nullopt;
  return *cars.dataset;
}

// The game killed at every disk sync (the store's commits, the account copy's, the decal
// image's) of a daily claim, a car purchase with its badge reward, a wheel spin, a wheel, a
// paint and a decal, each kill followed by a restart. The store right after the kill, and again
// after the restart, accounts for every coin: what is owned was paid for, a charged
// customization is on the car, each reward was paid once, and the restart takes nothing back
// (a spin's prize stays, a claimed day stays claimed) and leaves the account's copy agreeing.
TEST(KillCampaignTest, AKillAtEverySyncOfEachActionAndARestartLoseNothingAndPayNothingTwice) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the campaign is about the store on disk; it runs in the plain build";
#endif
  testing_files::TempFolder temp;
  TimeService clock;
  const std::filesystem::path restart = temp.Path() / "restart.txt";
  std::ofstream(restart) << kRestartScript;

  // The account as it stands after a first start: consent given, signed in, the first day seen.
  const std::filesystem::path base = temp.Path() / "base";
  std::filesystem::create_directories(base);
  std::ofstream(base / "settings.json") << "{\"TimeServiceHost\": \"" << clock.Host() << "\"}";
  const std::filesystem::path setup = temp.Path() / "setup.txt";
  std::ofstream(setup) << "until 300 ACCEPT\npress ACCEPT\nuntil 300 CarShopButton\nwait 10\nquit\n";
  RunGame(setup.string(), base, -1);
  VehicleDataset baseCars;
  Ledger start;
  std::pair<int, int> baseBalances;
  {
    auto opened = prefs::PreferenceStore::Open(base / "prefs.sqlite");
    ASSERT_TRUE(opened.store);
    ASSERT_EQ(opened.store->GetString("DaySave"), "2020-01-01");
    const auto cars = StoredCars(*opened.store);
    ASSERT_TRUE(cars);
    baseCars = *cars;
    start = Account(*opened.store, baseCars, true);
    baseBalances = {opened.store->GetInt("MONEY"), opened.store->GetInt("GOLD")};
    ASSERT_TRUE(start.started);
    ASSERT_EQ(start.dailyClaims, 0);
  }
  // Every later start is on the next day, with its reward to claim.
  clock.SetDay("2020-01-02");

  struct Action {
    std::string name;
    std::filesystem::path script;
    long syncs = 0;
    std::pair<long long, long long> spin{0, 0};  // what a whole spin changes, money and gold
  };
  std::vector<Action> actions = {{"daily, car and spin", temp.Path() / "car.txt"},
                                 {"daily and customizations", temp.Path() / "custom.txt"}};
  std::ofstream(actions[0].script) << kDailyCarAndSpinScript;
  std::ofstream(actions[1].script) << kDailyAndCustomizationsScript;
  for (Action& action : actions) {
    SCOPED_TRACE(action.name);
    const std::filesystem::path data = temp.Path() / ("whole " + action.name);
    std::filesystem::copy(base, data, std::filesystem::copy_options::recursive);
    const std::filesystem::path log = temp.Path() / ("syncs " + action.name);
    ::setenv("CARPARK_SYNC_LOG", log.c_str(), 1);
    RunGame(action.script.string(), data, -1, std::numeric_limits<long>::max());
    ::unsetenv("CARPARK_SYNC_LOG");
    std::ifstream lines(log);
    for (std::string line; std::getline(lines, line);) ++action.syncs;
    auto opened = prefs::PreferenceStore::Open(data / "prefs.sqlite");
    ASSERT_TRUE(opened.store);
    const Ledger whole = Account(*opened.store, baseCars, true, data);
    EXPECT_EQ(whole.dailyClaims, 1);
    action.spin = {whole.money - start.money, whole.gold - start.gold};
    const auto cars = StoredCars(*opened.store);
    ASSERT_TRUE(cars);
    if (&action == &actions[0]) {
      EXPECT_LT(opened.store->GetInt("MONEY"), baseBalances.first) << "no car was bought";
      EXPECT_NE(action.spin, (std::pair<long long, long long>{0, 0})) << "no spin was paid";
    } else {
      EXPECT_EQ(action.spin, (std::pair<long long, long long>{0, 0})) << "a customization was not applied as charged";
      EXPECT_EQ(opened.store->GetInt("MONEY"), baseBalances.first + kFirstDailyReward - kWheelPrice - kPaintPrice - kDecalPrice);
      EXPECT_FALSE(whole.decalWithoutImage);
    }
    EXPECT_GT(action.syncs, 10);
  }

  struct Kill {
    std::size_t action;
    long sync;
  };
  std::vector<Kill> kills;
  for (std::size_t a = 0; a < actions.size(); ++a) {
    for (long sync = 1; sync <= actions[a].syncs; ++sync) kills.push_back({a, sync});
  }
  std::atomic<int> killed = 0;
  std::atomic<int> synced = 0;
  RunJobs(static_cast<int>(kills.size()), [&](int k) {
    const Kill& kill = kills[static_cast<std::size_t>(k)];
    const Action& action = actions[kill.action];
    SCOPED_TRACE(action.name + ", killed at sync " + std::to_string(kill.sync));
    const std::filesystem::path data = temp.Path() / ("kill" + std::to_string(k));
    std::filesystem::copy(base, data, std::filesystem::copy_options::recursive);
    if (RunGame(action.script.string(), data, -1, kill.sync).killed) ++killed;
    const std::filesystem::path file = data / "prefs.sqlite";
    EXPECT_EQ(IntegrityCheck(file), "ok");
    Ledger cut;
    {
      auto opened = prefs::PreferenceStore::Open(file);
      ASSERT_TRUE(opened.store);
      EXPECT_EQ(opened.status, prefs::OpenStatus::Ok);
      cut = Account(*opened.store, baseCars, true, data);
    }
    // Only the spin's prize is not in the store as a thing owned: it is there whole or not at all.
    const std::pair<long long, long long> gain{cut.money - start.money, cut.gold - start.gold};
    EXPECT_TRUE(gain == (std::pair<long long, long long>{0, 0}) || gain == action.spin)
        << "after the kill: money " << gain.first << ", gold " << gain.second << " unaccounted for";
    EXPECT_FALSE(cut.decalWithoutImage);

    RunGame(restart.string(), data, -1);
    auto opened = prefs::PreferenceStore::Open(file);
    ASSERT_TRUE(opened.store);
    const Ledger after = Account(*opened.store, baseCars, true, data);
    EXPECT_EQ(after.money - start.money, gain.first) << "the restart changed the money accounted for";
    EXPECT_EQ(after.gold - start.gold, gain.second) << "the restart changed the gold accounted for";
    EXPECT_EQ(after.dailyClaims, cut.dailyClaims);
    EXPECT_FALSE(after.dailyClaims >= 1 && after.dailyPending) << "a claimed daily reward is offered again";
    EXPECT_FALSE(after.decalWithoutImage);
    if (const auto account = AccountBalances(data, baseBalances)) {
      ++synced;
      EXPECT_EQ(account->first, opened.store->GetInt("MONEY"));
      EXPECT_EQ(account->second, opened.store->GetInt("GOLD"));
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  });
  EXPECT_GT(killed, static_cast<int>(kills.size()) * 3 / 4);
  EXPECT_EQ(synced, static_cast<int>(kills.size()));
}

}  // namespace
