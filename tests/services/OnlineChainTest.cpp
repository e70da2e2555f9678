// The sign-in and backend chain as a player runs it: the desktop identity and our backend
// service, embedded in the game or as the carpark-backend program over loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "frame/AppValueEconomy.h"
#include "frame/AppValuePlayerRecord.h"
#include "frame/GameSettings.h"
#include "frame/VehicleDatasetManager.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "platform/backend/BackendClient.h"
#include "platform/backend/BackendCore.h"
#include "platform/backend/ServiceBackendClient.h"
#include "platform/gameservice/DesktopGameService.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/rooms/RoomKeys.h"
#include "platform/rooms/RoomTicket.h"
#include "services/PlayfabManager.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/GameFixture.h"

namespace {

using backend::ServiceBackendClient;
using gameservice::DesktopGameService;

// Reads the raw bytes, white space included. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One game with the player's services: the sign-in on its data folder's identity and the
// given backend client.
struct OnlineGame {
  testing_support::GameFixture game;
  std::shared_ptr<ServiceBackendClient> client;

  // An empty host selects the backend embedded in the game, which keeps its store in the data
  // folder. The identity has to be on disk before the sign-in service is made on that path; the
  // temporary stream closes at the end of its statement, so the file is complete by then. With no
  // identity given, nothing is written.
  explicit OnlineGame(const std::string& backendHost = "", const std::string& identity = "") {
    const auto folder = game.harness().dataFolder();
    if (!identity.empty()) std::ofstream(folder / DesktopGameService::kFileName) << identity;
    client = ServiceBackendClient::ForSettings(backendHost, folder);
    backend::BackendClient::Install(client);
    gameservice::GameService::Install(
        std::make_shared<DesktopGameService>(folder / DesktopGameService::kFileName, ""));
  }
  // The installed services are global, so they are taken out here, before the members go, and the
  // next game does not meet them.
  ~OnlineGame() {
    backend::BackendClient::Install(nullptr);
    gameservice::GameService::Install(nullptr);
  }
  // Frames until the condition holds; answers over HTTP are awaited between frames.
  template <class F>
  bool RunUntil(F&& condition, int frames = 600) {
    // Checks before each frame and once more after the last. Waiting for the client first matters
    // with a server in another process: the frames could otherwise run out before it answers.
    for (int i = 0; i < frames && !condition(); ++i) {
      client->WaitIdle(std::chrono::seconds(5));
      game.RunFrame();
    }
    return condition();
  }
  // Frames with every answer awaited between them.
  void Settle(int frames = 60) {
    // Runs a fixed number of frames whatever happens, which gives an unwanted second login or
    // upload time to show up before it is counted.
    for (int i = 0; i < frames; ++i) {
      client->WaitIdle(std::chrono::seconds(5));
      game.RunFrame();
    }
  }
  void Start() {
    game.LoadMenu();
    game.RunFrame();
  }
  std::string Identity() { return ReadAll(game.harness().dataFolder() / DesktopGameService::kFileName); }
  AppValueEconomy& values() { return *AppValueEconomy::Held(); }
};

// What the store at `file` holds for the identity, read as another client would.
json::Value BackendData(const std::filesystem::path& file, const std::string& identity) {
  // Opens the store a second time beside the game, logs in with the identity's id and secret, and
  // uses the session ticket from that login to ask for the player's own data. An identity that
  // does not parse becomes an empty object, so the login goes out with empty fields.
  std::string error;
  auto core = backend::BackendCore::Open(file, error);
  const auto id = json::Parse(identity).value_or(json::Value::object());
  json::Value login = {{"TitleId", GameSettings::Get("PlayfabTitleID")},
                       {"CustomId", id.value("PlayerId", "")},
                       {"Secret", id.value("Secret", "")}};
  const auto opened = json::Parse(core->Handle("LoginWithCustomID", "", json::Dump(login)).body).value();
  const std::string ticket = opened["data"]["SessionTicket"].get<std::string>();
  const json::Value ask = {{"PlayFabId", opened["data"]["PlayFabId"]}};
  return json::Parse(core->Handle("GetUserData", ticket, json::Dump(ask)).body).value()["data"]["Data"];
}

TEST(OnlineChainTest, AFirstStartRunsTheWholeChainOnTheEmbeddedBackendAndEachSaveUploadsOnce) {
  OnlineGame online;
  online.Start();
  // The manager may not exist in the first frames, so it is tested before its id, which stays
  // empty until the login is answered.
  ASSERT_TRUE(online.RunUntil([] { return PlayfabManager::Instance && !PlayfabManager::Instance->MyPlayfabID.empty(); }));
  online.Settle();
  auto& log = online.game.log();
  EXPECT_EQ(log.Count("Authentication successful"), 1);
  EXPECT_EQ(log.Count("PlayfabManager->OnLoginSuccess->"), 1);
  EXPECT_EQ(log.Count("PlayfabManager->OnDisplayName->"), 1);
  EXPECT_FALSE(log.Contains("OnLoginFailure"));
  EXPECT_FALSE(log.Contains("ErrorPlayfab"));
  // The embedded backend issues no room tickets: the connection starts without one.
  EXPECT_EQ(log.Count("ConnectToRegionMaster -> En iyi bölge seçimi"), 1);
  EXPECT_EQ(PlayfabManager::Instance->RoomTicket(), "");
  const std::string identity = online.Identity();
  const auto file = online.game.harness().dataFolder() / "backend.sqlite";
  // The uploaded record must equal the local text exactly, not just hold the same fields.
  EXPECT_EQ(BackendData(file, identity)["PlayerData"]["Value"], prefs::PlayerPrefs::GetString("PlayerData"));

  // A later save: not in the frame that stores it, then once.
  auto sent = [] {
    int n = 0;
    // The comparison adds 0 or 1, so this counts the uploads of one key and leaves the others out.
    for (const auto& u : PlayfabManager::Instance->sentUserData) n += u.keyID == "PelkMoney";
    return n;
  };
  ASSERT_TRUE(online.values().GameMoneyEconomy(100));
  // No frame has run since the balance changed, so nothing may have been sent yet.
  EXPECT_EQ(sent(), 0);
  online.Settle();
  EXPECT_EQ(sent(), 1);
  EXPECT_EQ(BackendData(file, identity)["PelkMoney"]["Value"], std::to_string(online.values().MONEY));
}

TEST(OnlineChainTest, ASecondDeviceWithTheSameIdentityDownloadsTheBalancesAndCars) {
  testing_files::TempFolder serverFolder;
  // The server runs as its own process on its own folder, so its data outlives the first game.
  testing_support::BackendProcess server(serverFolder.Path() / "backend.sqlite");
  ASSERT_TRUE(server.Running());

  std::string identity;
  int money = 0;
  std::string collection;
  {
    // The inner scope ends the first game before the second is built, because both use the same
    // global instances and installed services.
    OnlineGame first(server.Host());
    first.Start();
    ASSERT_TRUE(first.RunUntil([] { return PlayfabManager::Instance && !PlayfabManager::Instance->MyPlayfabID.empty(); }));
    ASSERT_TRUE(first.values().GameMoneyEconomy(4321));
    VehicleDatasetManager& cars = *VehicleDatasetManager::Instance;
    cars.currentVehicleDataset.VehicleData.back().isBuy = true;
    cars.SaveVehicleDataset(true);
    // Taken after the changes, as the exact values that the uploads and the second game are
    // compared with.
    money = first.values().MONEY;
    collection = prefs::PlayerPrefs::GetString("VehicleDataset");
    // Until both have reached the server.
    ASSERT_TRUE(first.RunUntil([&] {
      int n = 0;
      for (const auto& u : PlayfabManager::Instance->sentUserData) {
        // Compares the data as well as the key: an upload from before the change has the right key
        // but an old value and must not count.
        n += (u.keyID == "PelkMoney" && u.data == std::to_string(money)) || (u.keyID == "VehicleDataset" && u.data == collection);
      }
      return n == 2;
    }));
    // Lets requests still under way be answered, and a frame take the answers in, before the game
    // is torn down.
    first.client->WaitIdle(std::chrono::seconds(5));
    first.game.RunFrame();
    identity = first.Identity();
  }

  // Just the host and the identity are handed over, so the balance and the car have to come from
  // the server.
  OnlineGame second(server.Host(), identity);
  second.Start();
  ASSERT_TRUE(second.RunUntil([&] { return second.values().MONEY == money; }));
  const auto& mine = VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData;
  EXPECT_TRUE(mine.back().isBuy);
  EXPECT_EQ(AppValuePlayerRecord::Held()->playerData.ID, json::Parse(identity)->at("PlayerId").get<std::string>());
}

TEST(OnlineChainTest, OverTheBackendProgramTheRoomConnectionWaitsForATicketNamingThePlayer) {
  testing_files::TempFolder serverFolder;
  std::string error;
  // The key file must exist before the server starts, since its path goes on the command line. The
  // public half is kept to check the ticket below.
  const auto key = rooms::LoadOrCreateKeyFile(serverFolder.Path() / "room.key", error);
  ASSERT_TRUE(key) << error;
  testing_support::BackendProcess server(serverFolder.Path() / "backend.sqlite",
                                         {"--room-key", (serverFolder.Path() / "room.key").string()});
  ASSERT_TRUE(server.Running());
  OnlineGame online(server.Host());
  online.Start();
  ASSERT_TRUE(online.RunUntil([] { return PlayfabManager::Instance && !PlayfabManager::Instance->RoomTicket().empty(); }));
  // Ten more frames let the connection start once the ticket is there, and would show a second
  // one.
  online.Settle(10);
  EXPECT_EQ(online.game.log().Count("ConnectToRegionMaster -> En iyi bölge seçimi"), 1);
  rooms::RoomTicketClaims claims;
  // The ticket is checked against the time in whole seconds since the epoch.
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // The check also fills the claims, so the test stops here unless the ticket is valid; the
  // comparisons below would mean nothing.
  ASSERT_EQ(rooms::CheckRoomTicket(PlayfabManager::Instance->RoomTicket(), key->publicKey, now, claims), rooms::TicketCheck::Valid);
  EXPECT_EQ(claims.playerId, PlayfabManager::Instance->MyPlayfabID);
  EXPECT_EQ(claims.name, AppValuePlayerRecord::Held()->playerData.name);
  // The ticket lets its holder in as this player, so its text must stay out of the log. It is not
  // empty here, as the wait above ensured; an empty text would be found in any log.
  EXPECT_FALSE(online.game.log().Contains(PlayfabManager::Instance->RoomTicket()));
}

}  // namespace
