// Two devices on one account through one carpark-backend program: each device its own data
// folder (preference store file, identity), each start a new game on it. After a second
// device's first start, an offline run, a server killed mid-upload and both devices changing
// the balances at once, the gold, the money and the cars agree on the server and on both
// devices.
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
#include <memory>
#include <set>
#include <string>

#include "frame/AppValueEconomy.h"
#include "frame/GameSettings.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleDatasetText.h"
#include "platform/backend/BackendClient.h"
#include "platform/backend/BackendCore.h"
#include "platform/backend/ServiceBackendClient.h"
#include "platform/gameservice/DesktopGameService.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/PlayfabManager.h"
#include "services/UploadOutbox.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/GameFixture.h"

namespace {

using backend::ServiceBackendClient;
using gameservice::DesktopGameService;
using prefs::PlayerPrefs;

// The backend program on a free loopback port, which the test may kill with SIGKILL.
class Server {
 public:
  explicit Server(const std::filesystem::path& data) {
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      ::execl(CARPARK_BACKEND_PROGRAM, CARPARK_BACKEND_PROGRAM, "--port", "0", "--data", data.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    std::string line;
    char c = 0;
    while (line.size() < 16 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    port_ = std::atoi(line.c_str());
  }
  ~Server() { Kill(); }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  bool Running() const { return port_ > 0; }
  std::string Host() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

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
  DeviceRun(const std::filesystem::path& folder, const std::string& host) {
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

// What the server's store holds for the identity of that folder.
Progress OnServer(const std::filesystem::path& file, const std::filesystem::path& folder) {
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
  const json::Value& map = (*data)["data"]["Data"];
  auto text = [&](const char* key) -> std::string {
    return map.contains(key) ? map[key].value("Value", "") : std::string();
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

}  // namespace
