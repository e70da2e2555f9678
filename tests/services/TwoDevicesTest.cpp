// Two devices on one account through one carpark-backend program: each device its own data
// folder (preference store file, identity), each start a new game on it. After a second
// device's first start, an offline run, a server killed mid-upload and both devices changing
// the balances at once, the gold, the money and the cars agree on the server and on both
// devices. A store damaged between two starts, or rebuilt from nothing, takes the account's
// progress instead of handing its own loss to the account, and the customizations paid for on
// one device reach the other. A folder put back from an older backup, or copied whole to a
// second device, adds what is done on it afterwards once, and what the account took from it
// before not again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <utility>
#include <string>

#include <sqlite3.h>

#include "frame/AppValueEconomy.h"
#include "frame/AppValueSceneLoad.h"
#include "frame/UIManager.h"
#include "frame/GameSettings.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleDatasetText.h"
#include "modes/CityManager.h"
#include "modes/ModeStoriesController.h"
#include "modes/ParkLevelController.h"
#include "platform/backend/BackendClient.h"
#include "platform/backend/BackendCore.h"
#include "platform/backend/ServiceBackendClient.h"
#include "platform/gameservice/DesktopGameService.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Object.h"
#include "platform/engine/RandomSource.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/device/LocalDate.h"
#include "services/AchievementManager.h"
#include "services/BadgeRule.h"
#include "services/CountedRewards.h"
#include "services/DailyRewardTimeManager.h"
#include "services/UIDailyReward.h"
#include "services/PlayfabManager.h"
#include "services/RewardEvent.h"
#include "services/UILuckyWheel.h"
#include "services/UploadOutbox.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/GameFixture.h"

namespace {

using backend::ServiceBackendClient;
using gameservice::DesktopGameService;
using prefs::PlayerPrefs;

// The backend program on a free loopback port, which the test may kill with SIGKILL.
using Server = testing_support::BackendProcess;

// Nothing listens there: an offline run.
constexpr const char* kNoServer = "http://127.0.0.1:1";

// What a device, or the server, holds of the account.
struct Progress {
  int money = -1;
  int gold = -1;
  std::set<int> cars;  // bought for good
  friend bool operator==(const Progress&, const Progress&) = default;
};

std::set<int> Bought(const std::string& collection) {
  std::set<int> out;
  const VehicleDatasetText read = VehicleDatasetText::Read(collection);
  if (!read.dataset) return out;
  for (const VehicleData& car : read.dataset->VehicleData) {
    if (car.isBuy && !car.RentDriveAdsActive) out.insert(static_cast<int>(car.vehicleID));
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const Progress& p) {
  out << "money " << p.money << ", gold " << p.gold << ", cars";
  for (int car : p.cars) out << " " << car;
  return out;
}

// One start of the game on a device's folder, against the backend at `host`.
class DeviceRun {
 public:
  // `date`: the device's date, which the daily clock takes without a time service.
  DeviceRun(const std::filesystem::path& folder, const std::string& host, const std::string& date = "") {
    device::SetLocalDate(date);
    store_ = prefs::PreferenceStore::Open(folder / "prefs.sqlite").store;
    PlayerPrefs::Use(store_);
    store_->DeferCommits(true);
    client_ = ServiceBackendClient::OverHttp(host, std::chrono::seconds(2));
    backend::BackendClient::Install(client_);
    gameservice::GameService::Install(
        std::make_shared<DesktopGameService>(folder / DesktopGameService::kFileName, ""));
    game_.LoadMenu();
    game_.RunFrame();
  }
  ~DeviceRun() {
    // A quit: the last frame's writes are committed.
    (void)store_->Flush(true);
    backend::BackendClient::Install(nullptr);
    gameservice::GameService::Install(nullptr);
  }

  // Frames, each after every answer came, until logged in with the download merged and the
  // outbox empty.
  bool Synced(int frames = 300) {
    for (int i = 0; i < frames; ++i) {
      client_->WaitIdle(std::chrono::seconds(5));
      game_.RunFrame();
      const PlayfabManager* manager = PlayfabManager::Instance.get();
      if (manager && !manager->MyPlayfabID.empty() && !manager->UploadInFlight() && UploadOutbox::Entries().empty() &&
          !manager->sentUserData.empty()) {
        return true;
      }
    }
    return false;
  }
  // A frame that does not wait for the answers in flight.
  void FrameNow() { game_.RunFrame(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      client_->WaitIdle(std::chrono::seconds(5));
      game_.RunFrame();
    }
  }

  // Runs until the start-up has asked for its first screen: the menu's set-up is over.
  bool StartedUp() {
    return game_.RunUntil(
        [] {
          const UIManager* ui = UIManager::Instance.get();
          return ui && (ui->UIAnimationActive || ui->UIPopupAnimationActive);
        },
        30);
  }
  // Loads the parking city and wins the level it offers without a crash; what it paid, or -1.
  int WinLevel() {
    AppValueSceneLoad::Held()->LoadScene(AppValueSceneLoad::Held()->SceneCityIndex);
    const bool up = game_.RunUntil(
        [] {
          const CityManager* city = CityManager::Instance.get();
          return city && city->currentVehicleData.VehiclePrefab && !city->GameSetupActive();
        },
        30);
    if (!up) return -1;
    CityManager& city = *CityManager::Instance;
    city.DamageActiveFromStartEngine = true;
    city.GameFinish(true);
    return city.GameWin ? city.TotalReward : -1;
  }

  // A free spin of the lucky wheel that stops on a gold prize, paid out; the gold it paid, or -1.
  int SpinForGold() {
    UIManager::Instance->UIPopupCreatePrefabs(UIPrefabNames::LuckyWheel);
    game_.RunFor(0.5);
    UILuckyWheel* wheel = engine::FindObjectOfType<UILuckyWheel>();
    if (!wheel) return -1;
    // 101 half slices stop on a gold slice.
    for (std::uint32_t seed = 1; seed < 100000; ++seed) {
      if (engine::RandomSource(seed).Range(100, 175) != 101) continue;
      engine::Random::InitState(seed);
      break;
    }
    const int gold = values().GOLD;
    wheel->SpinStart(true);
    // The wheel reads as active again once it has stopped and paid.
    if (!game_.RunUntil([wheel] { return wheel->SpinWheelActive; }, 20)) return -1;
    return values().GOLD - gold;
  }

  // Claims the day's reward in the calendar as a player does; the slot and what it pays, or
  // nothing when no slot is offered.
  struct Claimed {
    int slot = -1;
    int gold = 0;
    int money = 0;
  };
  std::optional<Claimed> ClaimDay() {
    const DailyRewardTimeManager& clock = *DailyRewardTimeManager::Instance;
    UIDailyReward* popup = engine::FindObjectOfType<UIDailyReward>();
    if (!popup) {
      UIManager::Instance->UIPopupCreatePrefabs(UIPrefabNames::DailyReward);
      game_.RunFor(0.5);
      popup = engine::FindObjectOfType<UIDailyReward>();
    }
    if (!popup) return std::nullopt;
    popup->UIDayCheck();
    const int slot = clock.DayCount + 1;
    if (slot >= static_cast<int>(popup->daySettings.size())) return std::nullopt;
    const UIDailyReward::Day& day = popup->daySettings[static_cast<std::size_t>(slot)];
    if (!day.FrameBG->activeSelf()) return std::nullopt;
    if (day.RewardCarActive) return std::nullopt;  // the run's first days pay money or gold
    popup->GetReward(slot);
    game_.RunFrame();
    return Claimed{slot, day.PriceGoldActive ? day.Price : 0, day.PriceGoldActive ? 0 : day.Price};
  }
  // The slot the calendar offers today, -1 for none.
  static int OfferedSlot() {
    const DailyRewardTimeManager& clock = *DailyRewardTimeManager::Instance;
    return clock.DailyRewardActive ? clock.DayCount + 1 : -1;
  }

  AppValueEconomy& values() { return *AppValueEconomy::Held(); }
  // Buys the first money car not owned yet, as the shop does: the price and the car in one frame.
  int BuyCar() {
    VehicleDatasetManager& cars = *VehicleDatasetManager::Instance;
    for (VehicleData& car : cars.currentVehicleDataset.VehicleData) {
      if (car.isBuy || car.BuyWithGold || car.OnlyRewardAds || car.VehiclePrice <= 0) continue;
      if (!values().GameMoneyEconomy(-car.VehiclePrice)) return -1;
      car.isBuy = true;
      const int id = static_cast<int>(car.vehicleID);
      cars.SaveVehicleDataset(true);
      return id;
    }
    return -1;
  }
  Progress Held() {
    return {PlayerPrefs::GetInt("MONEY"), PlayerPrefs::GetInt("GOLD"), Bought(PlayerPrefs::GetString("VehicleDataset"))};
  }

 private:
  std::shared_ptr<prefs::PreferenceStore> store_;
  testing_support::GameFixture game_;
  std::shared_ptr<ServiceBackendClient> client_;
};

// Every user-data text the server's store holds for the identity of that folder.
std::map<std::string, std::string> ServerData(const std::filesystem::path& file, const std::filesystem::path& folder) {
  std::string error;
  auto core = backend::BackendCore::Open(file, error);
  if (!core) return {};
  std::string identity;
  {
    std::ifstream in(folder / DesktopGameService::kFileName);
    identity.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto id = json::Parse(identity).value_or(json::Value::object());
  const json::Value login = {{"TitleId", GameSettings::Get("PlayfabTitleID")},
                             {"CustomId", id.value("PlayerId", "")},
                             {"Secret", id.value("Secret", "")}};
  const auto opened = json::Parse(core->Handle("LoginWithCustomID", "", json::Dump(login)).body);
  if (!opened || !(*opened)["data"].is_object()) return {};
  const std::string ticket = (*opened)["data"].value("SessionTicket", "");
  const json::Value ask = {{"PlayFabId", (*opened)["data"]["PlayFabId"]}};
  const auto data = json::Parse(core->Handle("GetUserData", ticket, json::Dump(ask)).body);
  if (!data) return {};
  std::map<std::string, std::string> out;
  for (const auto& [key, record] : (*data)["data"]["Data"].items()) out[key] = record.value("Value", "");
  return out;
}

// What the server's store holds for the identity of that folder.
Progress OnServer(const std::filesystem::path& file, const std::filesystem::path& folder) {
  const std::map<std::string, std::string> map = ServerData(file, folder);
  auto text = [&](const char* key) -> std::string {
    const auto it = map.find(key);
    return it == map.end() ? std::string() : it->second;
  };
  Progress out;
  out.money = text("PelkMoney").empty() ? -1 : std::atoi(text("PelkMoney").c_str());
  out.gold = text("RozoZiru").empty() ? -1 : std::atoi(text("RozoZiru").c_str());
  out.cars = Bought(text("VehicleDataset"));
  return out;
}

// A device's run in a child process, so two devices are online at once. The run tells when it
// is ready, waits for the go, and its result is the child's exit status.
class OtherDevice {
 public:
  explicit OtherDevice(const std::function<bool(int ready, int go)>& run) {
    int ready[2];
    int go[2];
    if (::pipe(ready) != 0) return;
    if (::pipe(go) != 0) {
      ::close(ready[0]);
      ::close(ready[1]);
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(go[1]);
      ::_exit(run(ready[1], go[0]) ? 0 : 1);
    }
    ::close(ready[1]);
    ::close(go[0]);
    ready_ = ready[0];
    go_ = go[1];
  }
  ~OtherDevice() {
    if (ready_ >= 0) ::close(ready_);
    if (go_ >= 0) ::close(go_);
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  OtherDevice(const OtherDevice&) = delete;
  OtherDevice& operator=(const OtherDevice&) = delete;

  bool Started() const { return pid_ > 0; }
  bool Ready() {
    char c = 0;
    return ::read(ready_, &c, 1) == 1;
  }
  bool GoAndFinish() {
    if (::write(go_, "g", 1) != 1) return false;
    int status = 0;
    const bool reaped = ::waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    return reaped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t pid_ = -1;
  int ready_ = -1;
  int go_ = -1;
};

class TwoDevicesTest : public ::testing::Test {
 protected:
  TwoDevicesTest() {
    std::filesystem::create_directories(a);
    std::filesystem::create_directories(b);
  }
  // The second device plays the first one's account.
  void ShareIdentity() {
    std::filesystem::copy_file(a / DesktopGameService::kFileName, b / DesktopGameService::kFileName,
                               std::filesystem::copy_options::overwrite_existing);
  }

  testing_files::TempFolder temp;
  std::filesystem::path serverFile = temp.Path() / "server" / "backend.sqlite";
  std::filesystem::path a = temp.Path() / "a";
  std::filesystem::path b = temp.Path() / "b";
};

TEST_F(TwoDevicesTest, ASecondDevicesFirstStartKeepsTheAccountsGoldMoneyAndCars) {
  std::filesystem::create_directories(serverFile.parent_path());
  Server server(serverFile);
  ASSERT_TRUE(server.Running());
  Progress expected;
  {
    DeviceRun first(a, server.Host());
    ASSERT_TRUE(first.Synced());
    ASSERT_TRUE(first.values().GameGoldEconomy(5));
    ASSERT_GE(first.BuyCar(), 0);
    ASSERT_TRUE(first.Synced());
    expected = first.Held();
  }
  EXPECT_EQ(expected.gold, 5);
  EXPECT_EQ(OnServer(serverFile, a), expected);

  ShareIdentity();
  {
    DeviceRun second(b, server.Host());
    ASSERT_TRUE(second.Synced());
    EXPECT_EQ(second.Held(), expected);
  }
  EXPECT_EQ(OnServer(serverFile, a), expected);
  {
    DeviceRun first(a, server.Host());
    ASSERT_TRUE(first.Synced());
    EXPECT_EQ(first.Held(), expected);
  }
}

TEST_F(TwoDevicesTest, AnOfflineRunsEarningsAndPurchaseReachTheServerAndTheOtherDevice) {
  std::filesystem::create_directories(serverFile.parent_path());
  Server server(serverFile);
  ASSERT_TRUE(server.Running());
  Progress before;
  {
    DeviceRun first(a, server.Host());
    ASSERT_TRUE(first.Synced());
    before = first.Held();
  }
  ShareIdentity();
  {
    DeviceRun second(b, server.Host());
    ASSERT_TRUE(second.Synced());
  }
  int car = -1;
  {
    DeviceRun offline(a, kNoServer);
    offline.Frames(30);
    ASSERT_TRUE(offline.values().GameMoneyEconomy(7500));
    ASSERT_TRUE(offline.values().GameGoldEconomy(15));
    car = offline.BuyCar();
    ASSERT_GE(car, 0);
    offline.Frames(30);
  }
  Progress expected;
  {
    DeviceRun online(a, server.Host());
    ASSERT_TRUE(online.Synced());
    expected = online.Held();
  }
  EXPECT_EQ(expected.gold, before.gold + 15);
  EXPECT_LT(expected.money, before.money + 7500);  // the car was paid for
  EXPECT_TRUE(expected.cars.contains(car));
  EXPECT_EQ(OnServer(serverFile, a), expected);
  {
    DeviceRun second(b, server.Host());
    ASSERT_TRUE(second.Synced());
    EXPECT_EQ(second.Held(), expected);
  }
}

TEST_F(TwoDevicesTest, AServerKilledMidUploadAndStartedAgainEndsWithEveryChange) {
  std::filesystem::create_directories(serverFile.parent_path());
  Progress expected;
  {
    Server server(serverFile);
    ASSERT_TRUE(server.Running());
    {
      DeviceRun first(a, server.Host());
      ASSERT_TRUE(first.Synced());
      ASSERT_TRUE(first.values().GameGoldEconomy(10));
      ASSERT_TRUE(first.Synced());
      ASSERT_TRUE(first.values().GameGoldEconomy(5));
      ASSERT_TRUE(first.values().GameMoneyEconomy(2500));
      expected = first.Held();
      // The frame that commits, then the one that sends: the server dies with the request on
      // its way, before or after applying it.
      first.Frames(1);
      first.FrameNow();
      server.Kill();
      first.Frames(10);
      EXPECT_EQ(first.Held(), expected);
    }
  }
  EXPECT_EQ(expected.gold, 15);
  Server again(serverFile);
  ASSERT_TRUE(again.Running());
  {
    DeviceRun first(a, again.Host());
    ASSERT_TRUE(first.Synced());
    EXPECT_EQ(first.Held(), expected);
  }
  EXPECT_EQ(OnServer(serverFile, a), expected);
  ShareIdentity();
  {
    DeviceRun second(b, again.Host());
    ASSERT_TRUE(second.Synced());
    EXPECT_EQ(second.Held(), expected);
  }
}

TEST_F(TwoDevicesTest, BothDevicesChangingTheBalancesAtOnceKeepEveryChange) {
  std::filesystem::create_directories(serverFile.parent_path());
  Server server(serverFile);
  ASSERT_TRUE(server.Running());
  Progress start;
  {
    DeviceRun first(a, server.Host());
    ASSERT_TRUE(first.Synced());
    start = first.Held();
  }
  ShareIdentity();
  {
    DeviceRun second(b, server.Host());
    ASSERT_TRUE(second.Synced());
    ASSERT_EQ(second.Held(), start);
  }

  // The first device plays in a process of its own, so both are online at once: both have
  // downloaded the same balances when the first one's upload lands, and the second one's
  // upload comes after it.
  Progress expected = start;
  expected.money += 700 + 1200;
  expected.gold += 3 + 4;
  {
    OtherDevice other([&](int ready, int go) {
      DeviceRun first(a, server.Host());
      char c = 0;
      return first.Synced() && first.Held() == start && ::write(ready, "r", 1) == 1 && ::read(go, &c, 1) == 1 &&
             first.values().GameMoneyEconomy(700) && first.values().GameGoldEconomy(3) && first.Synced();
    });
    ASSERT_TRUE(other.Started());
    DeviceRun second(b, server.Host());
    ASSERT_TRUE(other.Ready());
    ASSERT_TRUE(second.Synced());
    ASSERT_TRUE(second.values().GameMoneyEconomy(1200));
    ASSERT_TRUE(second.values().GameGoldEconomy(4));
    ASSERT_TRUE(other.GoAndFinish()) << "the first device's run failed";
    ASSERT_TRUE(second.Synced());
    EXPECT_EQ(second.Held(), expected);
  }
  EXPECT_EQ(OnServer(serverFile, a), expected);
  {
    DeviceRun first(a, server.Host());
    ASSERT_TRUE(first.Synced());
    EXPECT_EQ(first.Held(), expected);
  }
}

// Runs one statement on a device's closed store file, as a damaged disk or a planted value would
// leave it.
bool Damage(const std::filesystem::path& folder, const std::string& sql) {
  sqlite3* db = nullptr;
  bool done = sqlite3_open((folder / "prefs.sqlite").c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return done;
}

// The completed badges of a badge list text, by id.
std::multiset<int> Completed(const std::string& text) {
  std::multiset<int> out;
  AchievementDataset read;
  if (!json::Read(text, read)) return out;
  for (const Achievements& entry : read.achievements) {
    if (entry.isCompleted) out.insert(static_cast<int>(entry.achievementsID));
  }
  return out;
}

TEST_F(TwoDevicesTest, ABalanceTheStoreCannotReadNeverDropsTheAccountsBalance) {
  struct Case {
    const char* what;
    std::string sql;  // empty: the store file cut short
    bool gold = false;
  };
  const Case cases[] = {
      {"missing, its sync base kept", "DELETE FROM prefs WHERE key = 'MONEY'"},
      {"-1", "UPDATE prefs SET value = -1 WHERE key = 'MONEY'"},
      {"NULL", "UPDATE prefs SET value = NULL WHERE key = 'MONEY'"},
      {"a text", "UPDATE prefs SET value = 'abc' WHERE key = 'MONEY'"},
      {"2^63 - 1", "UPDATE prefs SET value = 9223372036854775807 WHERE key = 'MONEY'"},
      {"1e400", "UPDATE prefs SET value = 1e400 WHERE key = 'MONEY'"},
      {"past what the game pays out", "UPDATE prefs SET value = 2147483647 WHERE key = 'GOLD'", true},
      {"the store cut short", ""},
  };
  std::filesystem::create_directories(serverFile.parent_path());
  testing_support::BackendProcess server(serverFile.string());
  ASSERT_TRUE(server.Running());
  // One account throughout (the server lets an address make only a few): each case spends and
  // earns a little more before its damage.
  const std::filesystem::path& device = a;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Progress expected;
    {
      DeviceRun run(device, server.Host());
      ASSERT_TRUE(run.Synced());
      ASSERT_TRUE(run.values().GameMoneyEconomy(-850));
      ASSERT_TRUE(run.values().GameGoldEconomy(40));
      ASSERT_TRUE(run.Synced());
      expected = run.Held();
    }
    const auto balances = [](const Progress& p) { return std::pair(p.money, p.gold); };
    ASSERT_EQ(balances(OnServer(serverFile, device)), balances(expected));
    if (c.sql.empty()) {
      std::filesystem::resize_file(device / "prefs.sqlite", 4096);
    } else {
      ASSERT_TRUE(Damage(device, c.sql));
    }
    {
      DeviceRun run(device, server.Host());
      ASSERT_TRUE(run.Synced());
      EXPECT_EQ(balances(run.Held()), balances(expected));
    }
    EXPECT_EQ(balances(OnServer(serverFile, device)), balances(expected));
    // Offline, the account's last value stands for what the store lost.
    if (c.sql.empty()) continue;
    ASSERT_TRUE(Damage(device, c.sql));
    {
      DeviceRun offline(device, kNoServer);
      offline.Frames(5);
      EXPECT_EQ(c.gold ? offline.values().GOLD : offline.values().MONEY, c.gold ? expected.gold : expected.money);
    }
  }
}

// The next taxi mission of the device's record.
int TaxiLevel() {
  return ModeStoriesController::Instance->modeStories.modeStoriesCategory[static_cast<size_t>(ModeStoriesList::Taxi)]
      .CurrentModeLevelIndex;
}

TEST_F(TwoDevicesTest, AStoreRebuiltFromNothingTakesTheAccountsCareerBadgesAndMissionsAndPaysNoLevelTwice) {
  std::filesystem::create_directories(serverFile.parent_path());
  testing_support::BackendProcess server(serverFile.string());
  ASSERT_TRUE(server.Running());
  std::multiset<int> badges;
  Progress before;
  {
    DeviceRun run(a, server.Host());
    ASSERT_TRUE(run.StartedUp());
    ASSERT_GT(run.WinLevel(), 0);
    // A won mission, as the mission city records it.
    ModeStoriesController::Instance->UpdateModeSystem(ModeStoriesList::Taxi, "ALVESSA_PICO_2012");
    ASSERT_TRUE(run.Synced());
    EXPECT_EQ(ParkLevelController::Instance->LevelIndex, 1);
    badges = Completed(PlayerPrefs::GetString("AchievementDataset"));
    before = run.Held();
  }
  ASSERT_TRUE(badges.contains(static_cast<int>(AchievementsID::BadgeEnthusiastic)));
  ASSERT_EQ(ServerData(serverFile, a)["ParkSystemLevelIndex"], "1");

  // Nothing of the store reads: it is set aside and begun again.
  std::filesystem::resize_file(a / "prefs.sqlite", 4096);
  {
    DeviceRun rebuilt(a, server.Host());
    ASSERT_TRUE(rebuilt.StartedUp());
    ASSERT_TRUE(rebuilt.Synced());
    EXPECT_EQ(rebuilt.Held(), before);
    EXPECT_EQ(ParkLevelController::Instance->LevelIndex, 1);
    EXPECT_EQ(Completed(PlayerPrefs::GetString("AchievementDataset")), badges);
    EXPECT_EQ(Completed(ServerData(serverFile, a)["AchievementDataset"]), badges);
    EXPECT_EQ(TaxiLevel(), 1);

    // The next level is the second one, and its win pays that level only: the first level's
    // badge is not paid again.
    const int paid = rebuilt.WinLevel();
    ASSERT_GT(paid, 0);
    ASSERT_TRUE(rebuilt.Synced());
    EXPECT_EQ(ParkLevelController::Instance->LevelIndex, 2);
    EXPECT_EQ(rebuilt.Held().money, before.money + paid);
    EXPECT_EQ(Completed(PlayerPrefs::GetString("AchievementDataset")), badges);
  }
  const std::map<std::string, std::string> account = ServerData(serverFile, a);
  EXPECT_EQ(account.at("ParkSystemLevelIndex"), "2");
  EXPECT_EQ(Completed(account.at("AchievementDataset")), badges);
}

// A level and a badge earned on two devices of one account, the second one offline from its
// first start: the account pays each once, and both devices show the account's figure.
TEST_F(TwoDevicesTest, ALevelOrABadgeEarnedOnBothDevicesIsPaidOnce) {
  struct Case {
    const char* what;
    std::function<bool(DeviceRun&)> earn;
    int paid;  // what the earning adds to the first-run money
  };
  const auto badge = [](DeviceRun&) {
    AchievementManager::Instance->SetAchievement(AchievementsID::BadgeFlashyPattern);
    return true;
  };
  // The level's 1,300 and its badge's 2,500.
  const Case cases[] = {{"the first career level", [](DeviceRun& run) { return run.WinLevel() == 1300; }, 3800},
                        {"a badge", badge, 5000}};
  std::filesystem::create_directories(serverFile.parent_path());
  testing_support::BackendProcess server(serverFile.string());
  ASSERT_TRUE(server.Running());
  int caseNumber = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path first = temp.Path() / ("a" + std::to_string(caseNumber));
    const std::filesystem::path second = temp.Path() / ("b" + std::to_string(caseNumber++));
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
    const int expected = AppValueEconomy::kFirstRunMONEY + c.paid;
    {
      DeviceRun run(first, server.Host());
      ASSERT_TRUE(run.StartedUp());
      ASSERT_TRUE(run.Synced());
      ASSERT_TRUE(c.earn(run));
      ASSERT_TRUE(run.Synced());
      ASSERT_EQ(run.Held().money, expected);
    }
    ASSERT_EQ(OnServer(serverFile, first).money, expected);
    std::filesystem::copy_file(first / DesktopGameService::kFileName, second / DesktopGameService::kFileName);
    {
      DeviceRun offline(second, kNoServer);
      ASSERT_TRUE(offline.StartedUp());
      ASSERT_TRUE(c.earn(offline));
      offline.Frames(5);
      ASSERT_EQ(offline.Held().money, expected);
    }
    for (int start = 0; start < 2; ++start) {
      SCOPED_TRACE("start " + std::to_string(start));
      {
        DeviceRun run(second, server.Host());
        ASSERT_TRUE(run.Synced());
        EXPECT_EQ(run.Held().money, expected);
      }
      {
        DeviceRun run(first, server.Host());
        ASSERT_TRUE(run.Synced());
        EXPECT_EQ(run.Held().money, expected);
      }
      EXPECT_EQ(OnServer(serverFile, first).money, expected);
    }
    // Every sign-in steps the online badge, every win the level's: completed, each shows its target.
    AchievementDataset account;
    ASSERT_TRUE(json::Read(ServerData(serverFile, first)["AchievementDataset"], account));
    for (const Achievements& entry : account.achievements) {
      if (!entry.isCompleted || BadgeRule::IsDerived(entry.achievementsID)) continue;
      EXPECT_EQ(entry.AchievementCurrentCounter, entry.AchievementTargetCounter) << static_cast<int>(entry.achievementsID);
    }
  }
}

TEST_F(TwoDevicesTest, ALevelPlayedAgainOnAStoreRebuiltOfflineIsPaidOnce) {
  std::filesystem::create_directories(serverFile.parent_path());
  testing_support::BackendProcess server(serverFile.string());
  ASSERT_TRUE(server.Running());
  constexpr int kExpected = AppValueEconomy::kFirstRunMONEY + 1300 + 2500;
  {
    DeviceRun run(a, server.Host());
    ASSERT_TRUE(run.StartedUp());
    ASSERT_EQ(run.WinLevel(), 1300);
    ASSERT_TRUE(run.Synced());
    ASSERT_EQ(run.Held().money, kExpected);
  }
  // Nothing of the store reads, and the account cannot be reached: the first level again.
  std::filesystem::resize_file(a / "prefs.sqlite", 4096);
  {
    DeviceRun offline(a, kNoServer);
    ASSERT_TRUE(offline.StartedUp());
    ASSERT_EQ(offline.WinLevel(), 1300);
    offline.Frames(5);
    ASSERT_EQ(offline.Held().money, kExpected);
  }
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    DeviceRun run(a, server.Host());
    ASSERT_TRUE(run.Synced());
    EXPECT_EQ(run.Held().money, kExpected);
    EXPECT_EQ(OnServer(serverFile, a).money, kExpected);
  }
  // Its next level pays as before.
  {
    DeviceRun run(a, server.Host());
    ASSERT_TRUE(run.StartedUp());
    ASSERT_TRUE(run.Synced());
    const int paid = run.WinLevel();
    ASSERT_GT(paid, 0);
    ASSERT_TRUE(run.Synced());
    EXPECT_EQ(run.Held().money, kExpected + paid);
    EXPECT_EQ(OnServer(serverFile, a).money, kExpected + paid);
  }
}

// One car's paid looks as a device or the server holds them.
struct Looks {
  std::string wheel;
  float camber = 0;
  bool decal = false;
  std::vector<std::string> wheels;
  friend bool operator==(const Looks&, const Looks&) = default;
};

std::ostream& operator<<(std::ostream& out, const Looks& l) {
  out << "wheel " << l.wheel << ", camber " << l.camber << ", decal " << l.decal << ", bought";
  for (const std::string& w : l.wheels) out << " " << w;
  return out;
}

Looks LooksOf(const std::string& collection, VehicleID id) {
  const VehicleDatasetText read = VehicleDatasetText::Read(collection);
  if (!read.dataset) return {};
  for (const VehicleData& car : read.dataset->VehicleData) {
    if (car.vehicleID != id) continue;
    const Modification& m = car.modification;
    return {m.CurrentWheelName, m.CamberFrontValue, m.ColorDecalActive, m.BuyedWheelList};
  }
  return {};
}

TEST_F(TwoDevicesTest, PartsTuningAndADecalBoughtOnOneDeviceReachTheServerAndTheOtherDevice) {
  std::filesystem::create_directories(serverFile.parent_path());
  testing_support::BackendProcess server(serverFile.string());
  ASSERT_TRUE(server.Running());
  {
    DeviceRun first(a, server.Host());
    ASSERT_TRUE(first.Synced());
  }
  ShareIdentity();
  {
    DeviceRun second(b, server.Host());
    ASSERT_TRUE(second.Synced());
  }
  // The first device buys a wheel, the tuning and a decal for its first car, as the garage does:
  // the price and the record's change in one frame each.
  Looks bought;
  VehicleID car{};
  int money = 0;
  {
    DeviceRun first(a, server.Host());
    ASSERT_TRUE(first.Synced());
    VehicleDatasetManager& cars = *VehicleDatasetManager::Instance;
    const VehicleData& record = cars.currentVehicleDataset.VehicleData.front();
    car = record.vehicleID;
    const std::string name(engine::EnumName(car));
    const std::string wheel(engine::EnumName(static_cast<ModificationWheelID>(3)));
    ASSERT_NE(wheel, record.modification.CurrentWheelName);
    ASSERT_TRUE(first.values().GameMoneyEconomy(-2000));
    cars.SaveModificationWheel(name, wheel, 1);
    ASSERT_TRUE(first.values().GameMoneyEconomy(-10000));
    cars.SaveModificationTuning(name, 4, 4, 0.2f, 0.2f);
    ASSERT_TRUE(first.values().GameMoneyEconomy(-1000));
    cars.SaveModificationColorAdvanced(name, false, false, true, "", {}, "");
    ASSERT_TRUE(first.Synced());
    bought = LooksOf(PlayerPrefs::GetString("VehicleDataset"), car);
    money = first.Held().money;
  }
  EXPECT_EQ(bought.camber, 4);
  EXPECT_TRUE(bought.decal);
  EXPECT_EQ(LooksOf(ServerData(serverFile, a)["VehicleDataset"], car), bought);

  // The second device plays a level while the server cannot be reached, then starts online
  // twice.
  int earned = 0;
  {
    DeviceRun offline(b, kNoServer);
    ASSERT_TRUE(offline.StartedUp());
    const int before = offline.Held().money;
    ASSERT_GT(offline.WinLevel(), 0);
    offline.Frames(5);
    // The level's pay and its badges' rewards.
    earned = offline.Held().money - before;
  }
  for (int start = 0; start < 2; ++start) {
    DeviceRun second(b, server.Host());
    ASSERT_TRUE(second.Synced());
    EXPECT_EQ(LooksOf(PlayerPrefs::GetString("VehicleDataset"), car), bought) << "start " << start;
  }
  const Progress account = OnServer(serverFile, a);
  EXPECT_EQ(LooksOf(ServerData(serverFile, a)["VehicleDataset"], car), bought);
  {
    DeviceRun first(a, server.Host());
    ASSERT_TRUE(first.Synced());
    EXPECT_EQ(LooksOf(PlayerPrefs::GetString("VehicleDataset"), car), bought);
    // What the second device earned came on top of what the first one had left.
    EXPECT_EQ(first.Held().money, money + earned);
    EXPECT_EQ(first.Held(), account);
  }
}

// A data folder put back from an older backup, or copied whole to a second device, holds the
// outbox's device name with an order counter below the account's mark for it. What that copy
// does offline reaches the account once, and what the backup still held waiting, which the
// account took from the original before, is not taken again.
enum class Copy { BackupPutBack, FolderOnASecondDevice };
enum class Action { SpinForGold, BuyACar, WinALevel };

struct CopyCase {
  Copy copy;
  Action action;
};

std::string CaseName(const ::testing::TestParamInfo<CopyCase>& info) {
  const char* copy = info.param.copy == Copy::BackupPutBack ? "BackupPutBack" : "FolderOnASecondDevice";
  const char* action[] = {"SpinForGold", "BuyACar", "WinALevel"};
  return std::string(copy) + "_" + action[static_cast<int>(info.param.action)];
}

class RestoredFolderTest : public TwoDevicesTest, public ::testing::WithParamInterface<CopyCase> {};

// The one-time events a run's outbox holds, as "kind:name".
std::set<std::string> WaitingEvents() {
  std::set<std::string> out;
  for (const UploadOutbox::Entry& entry : UploadOutbox::Entries()) {
    if (const std::optional<RewardEvent> event = RewardEvent::FromOutbox(entry.key, entry.value)) {
      out.insert(event->kind + ":" + event->name);
    }
  }
  return out;
}

// Whether the account's record counts every one of these events, and nothing of `absent`.
::testing::AssertionResult Counts(const std::map<std::string, std::string>& account, const std::set<std::string>& events,
                                  const std::set<std::string>& absent) {
  CountedRewards counted;
  const auto it = account.find(CountedRewards::kKey);
  if (it != account.end() && !counted.Read(it->second)) return ::testing::AssertionFailure() << "no counted record";
  for (const std::set<std::string>* list : {&events, &absent}) {
    for (const std::string& event : *list) {
      const size_t colon = event.find(':');
      if (counted.Has(event.substr(0, colon), event.substr(colon + 1)) != (list == &events)) {
        return ::testing::AssertionFailure() << event << (list == &events ? " not counted" : " counted");
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_P(RestoredFolderTest, WhatTheCopyDidOfflineIsAppliedOnceAndWhatTheAccountHeldIsNotAppliedAgain) {
  const CopyCase c = GetParam();
  std::filesystem::create_directories(serverFile.parent_path());
  testing_support::BackendProcess server(serverFile.string());
  ASSERT_TRUE(server.Running());
  const bool level = c.action == Action::WinALevel;
  {
    DeviceRun run(a, server.Host());
    ASSERT_TRUE(run.StartedUp());
    ASSERT_TRUE(run.Synced());
  }
  // Gold earned offline waits in the outbox when the folder is copied.
  constexpr int kWaitingGold = 9;
  {
    DeviceRun offline(a, kNoServer);
    offline.Frames(5);
    ASSERT_TRUE(offline.values().GameGoldEconomy(kWaitingGold));
    offline.Frames(5);
  }
  const std::filesystem::path saved = temp.Path() / "saved";
  std::filesystem::copy(a, saved, std::filesystem::copy_options::recursive);

  // The original goes on online: the account takes the waiting gold, then so many changes that
  // its mark for the device passes every order the copy will make.
  Progress account;
  {
    DeviceRun run(a, server.Host());
    ASSERT_TRUE(run.Synced());
    for (int i = 0; i < 40; ++i) {
      ASSERT_TRUE(run.values().GameGoldEconomy(1));
      ASSERT_TRUE(run.values().GameMoneyEconomy(10));
      run.Frames(1);
    }
    ASSERT_TRUE(run.Synced());
    account = run.Held();
  }
  ASSERT_EQ(OnServer(serverFile, a), account);
  const std::map<std::string, std::string> before = ServerData(serverFile, a);

  const std::filesystem::path copy = c.copy == Copy::BackupPutBack ? a : b;
  if (c.copy == Copy::BackupPutBack) std::filesystem::remove_all(a);
  std::filesystem::copy(saved, copy, std::filesystem::copy_options::recursive);

  // Offline on the copy: what the action changes there is what the account must gain.
  Progress expected = account;
  std::set<std::string> earned;
  {
    DeviceRun offline(copy, kNoServer);
    ASSERT_TRUE(offline.StartedUp());
    const Progress start = offline.Held();
    // The backup's gold: the waiting gold, none of the original's later changes.
    ASSERT_EQ(start.gold, account.gold - 40);
    switch (c.action) {
      case Action::SpinForGold:
        ASSERT_GT(offline.SpinForGold(), 0);
        break;
      case Action::BuyACar: {
        const int car = offline.BuyCar();
        ASSERT_GE(car, 0);
        ASSERT_FALSE(account.cars.contains(car));
        expected.cars.insert(car);
        break;
      }
      case Action::WinALevel:
        ASSERT_GT(offline.WinLevel(), 0);
        break;
    }
    offline.Frames(5);
    const Progress done = offline.Held();
    expected.money += done.money - start.money;
    expected.gold += done.gold - start.gold;
    earned = WaitingEvents();
  }
  ASSERT_NE(expected, account);
  EXPECT_EQ(earned.contains("Level:0"), level);
  const std::set<std::string> absent = level ? std::set<std::string>{} : std::set<std::string>{"Level:0"};
  ASSERT_TRUE(Counts(before, {}, earned)) << "the account had counted the copy's events before";

  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    DeviceRun run(copy, server.Host());
    ASSERT_TRUE(run.Synced());
    EXPECT_EQ(run.Held(), expected);
    EXPECT_EQ(Completed(PlayerPrefs::GetString("AchievementDataset")),
              Completed(ServerData(serverFile, a)["AchievementDataset"]));
  }
  if (c.copy == Copy::FolderOnASecondDevice) {
    DeviceRun original(a, server.Host());
    ASSERT_TRUE(original.Synced());
    EXPECT_EQ(original.Held(), expected);
    EXPECT_EQ(Completed(PlayerPrefs::GetString("AchievementDataset")),
              Completed(ServerData(serverFile, a)["AchievementDataset"]));
  }
  EXPECT_EQ(OnServer(serverFile, a), expected);
  const std::map<std::string, std::string> after = ServerData(serverFile, a);
  EXPECT_TRUE(Counts(after, earned, absent));
  const auto reached = after.find("ParkSystemLevelIndex");
  EXPECT_EQ(reached != after.end() && reached->second == "1", level);
}

INSTANTIATE_TEST_SUITE_P(TwoDevicesTest, RestoredFolderTest,
                         ::testing::Values(CopyCase{Copy::BackupPutBack, Action::SpinForGold},
                                           CopyCase{Copy::BackupPutBack, Action::BuyACar},
                                           CopyCase{Copy::BackupPutBack, Action::WinALevel},
                                           CopyCase{Copy::FolderOnASecondDevice, Action::SpinForGold},
                                           CopyCase{Copy::FolderOnASecondDevice, Action::BuyACar},
                                           CopyCase{Copy::FolderOnASecondDevice, Action::WinALevel}),
                         CaseName);

// Two devices of one account claim the daily calendar's days on alternate dates, then both on
// one date (the second one offline): each reward is paid once on the account, a claim the
// account had from the other device first takes no slot, and both offer the same next day.
TEST_F(TwoDevicesTest, BothDevicesWalkTheAccountsDailyCalendarAndPayEachDayOnce) {
  std::filesystem::create_directories(serverFile.parent_path());
  testing_support::BackendProcess server(serverFile.string());
  ASSERT_TRUE(server.Running());
  Progress start;
  {
    DeviceRun first(a, server.Host(), "2026-12-01");
    ASSERT_TRUE(first.StartedUp());
    ASSERT_TRUE(first.Synced());
    ASSERT_EQ(DeviceRun::OfferedSlot(), -1) << "no reward on the first day";
    start = first.Held();
  }
  ShareIdentity();
  int gold = 0;
  int money = 0;
  struct Step {
    std::filesystem::path device;
    const char* date;
    int slot;
  };
  // The second device's first start goes on from the account's claim.
  const Step steps[] = {{a, "2026-12-02", 1}, {b, "2026-12-03", 2}, {a, "2026-12-04", 3}, {b, "2026-12-05", 4}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.date);
    DeviceRun run(step.device, server.Host(), step.date);
    ASSERT_TRUE(run.StartedUp());
    ASSERT_TRUE(run.Synced());
    ASSERT_EQ(DeviceRun::OfferedSlot(), step.slot);
    const auto claimed = run.ClaimDay();
    ASSERT_TRUE(claimed);
    gold += claimed->gold;
    money += claimed->money;
    ASSERT_TRUE(run.Synced());
  }
  // The first device, offline, still stands where it left the calendar and claims the date the
  // account has claimed already.
  {
    DeviceRun offline(a, kNoServer, "2026-12-05");
    ASSERT_TRUE(offline.StartedUp());
    ASSERT_EQ(DeviceRun::OfferedSlot(), 4);
    ASSERT_TRUE(offline.ClaimDay());
    offline.Frames(5);
  }
  {
    DeviceRun run(a, server.Host(), "2026-12-05");
    ASSERT_TRUE(run.Synced());
    EXPECT_EQ(PlayerPrefs::GetInt("DayCount"), 4) << "the claim paid back used up no slot";
    EXPECT_EQ(DeviceRun::OfferedSlot(), -1) << "the date is claimed";
  }
  const Progress account = OnServer(serverFile, a);
  EXPECT_EQ(account.gold, start.gold + gold);
  EXPECT_EQ(account.money, start.money + money);
  CountedRewards counted;
  ASSERT_TRUE(counted.Read(ServerData(serverFile, a)[CountedRewards::kKey]));
  for (const char* date : {"2026-12-02", "2026-12-03", "2026-12-04", "2026-12-05"}) {
    EXPECT_TRUE(counted.Has("Day", std::to_string(DailyRewardTimeManager::DayNumber(date)))) << date;
  }
  // The next date offers the same next slot on both, with the account's balances.
  for (const std::filesystem::path& device : {a, b}) {
    DeviceRun run(device, server.Host(), "2026-12-06");
    ASSERT_TRUE(run.StartedUp());
    ASSERT_TRUE(run.Synced());
    EXPECT_EQ(DeviceRun::OfferedSlot(), 5) << device;
    EXPECT_EQ(run.Held().gold, account.gold) << device;
    EXPECT_EQ(run.Held().money, account.money) << device;
  }
}

}  // namespace
