// A connection that fails as set up, or is lost, says why on the main menu's status line, in
// the player's language, where before only the log did.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "frame/GameSettings.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "platform/files/Files.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/rooms/InProcessTransport.h"
#include "platform/rooms/RoomKeys.h"
#include "platform/rooms/RoomServer.h"
#include "platform/rooms/RoomService.h"
#include "services/PlayfabManager.h"
#include "servers/rooms/GameRoomPolicy.h"
#include "tests/frame/MainMenuFixture.h"
#include "tests/support/SealedRooms.h"

namespace {

using testing_rooms::SealedRooms;

struct SetUpCase {
  const char* name;
  bool sealed;              // the server seals its traffic
  bool trustsOurBackend;    // it checks tickets with the key of the game's backend, else another's
  bool ticket;              // the game's backend gave a ticket
  const char* entry;        // the game's RoomServers: {key} the server's key, {other} another's
  const char* shown;        // what the status line says after NOT CONNECTED
  const char* logged;       // the log's line of it, once, with the server's address
};
void PrintTo(const SetUpCase& c, std::ostream* os) { *os << c.name; }

// The game with its room server set up as a case has it, started to its main menu.
class ConnectionFixture : public testing_support::MainMenuFixture {
 protected:
  // The service is there before the managers start, as the front end installs it.
  void SetUpWith(const SetUpCase& c) {
    Install(c);
    MainMenuFixture::SetUp();
  }
  // The entry also written as the data folder's RoomServers setting, as a player sets it.
  bool entryInSettings_ = false;
  void Install(const SetUpCase& c) {
    engine::FakeClock& clock = game.harness().clock();
    net_ = rooms::InProcessNetwork::Create(clock, {0.02, 0.03, 0, 3});
    serverTransport_ = net_->Listen("eu-host:7420");
    server_ = std::make_unique<rooms::RoomServer>(c.sealed ? sealed_.Seal(*serverTransport_) : *serverTransport_, clock);
    server_->SetPolicy(servers::GameRoomPolicy());
    if (c.sealed) (c.trustsOurBackend ? sealed_ : otherBackend_).CheckTickets(*server_);
    std::string entry = c.entry;
    const std::string ourKey = sealed_.Pinned("");
    const std::string otherKey = otherBackend_.Pinned("");
    if (const auto at = entry.find("{key}"); at != std::string::npos) entry.replace(at, 5, ourKey.substr(1));
    if (const auto at = entry.find("{other}"); at != std::string::npos) entry.replace(at, 7, otherKey.substr(1));
    if (entryInSettings_) {
      ASSERT_EQ(files::WriteFileAtomic(GameSettings::kOverrideFileName, "{\"RoomServers\": \"" + entry + "\"}"),
                files::Status::Ok);
    }
    auto sharedClock = std::shared_ptr<const engine::Clock>(&clock, [](const engine::Clock*) {});
    auto net = net_;
    rooms::RoomService::Install(std::make_shared<rooms::RoomService>(
        [net] { return SealedRooms::Client(net->NewClient()); }, sharedClock, rooms::ParseRoomServers(entry)));
  }
  void TearDown() override { rooms::RoomService::Install(nullptr); }

  void SignIn(bool ticket) {
    if (ticket) {
      PlayfabManager::Instance->OnRoomTicket({sealed_.Ticket("player-1", "Deniz"), 600});
    } else {
      PlayfabManager::Instance->OnRoomTicketFailed({"NotAvailable", "no tickets here"});
    }
    PhotonMultiplayerManager::Instance->ConnectToRegionMaster("player-1", "Deniz");
  }
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    return game.RunUntil([&] {
      if (server_) server_->Update();
      return done();
    }, seconds);
  }
  std::string StatusLine() { return Menu() ? Menu()->NetworkInfoText->text : std::string(); }

  SealedRooms sealed_, otherBackend_;
  std::shared_ptr<rooms::InProcessNetwork> net_;
  std::unique_ptr<rooms::ServerTransport> serverTransport_;
  std::unique_ptr<rooms::RoomServer> server_;
};

class ConnectionProblemTest : public ConnectionFixture, public ::testing::WithParamInterface<SetUpCase> {
 protected:
  void SetUp() override { SetUpWith(GetParam()); }
};

constexpr const char* kNotConnected = "NETWORK STATUS = <color=red>NOT CONNECTED</color>";

TEST_P(ConnectionProblemTest, TheMainMenuSaysWhyTheConnectionFailed) {
  const SetUpCase& c = GetParam();
  SignIn(c.ticket);
  const std::string expected = std::string(kNotConnected) + " | " + c.shown;
  ASSERT_TRUE(RunUntil([&] { return StatusLine() == expected; }, 20)) << StatusLine();
  EXPECT_FALSE(PhotonMultiplayerManager::Instance->PhotonNetworkActive);
  game.RunFor(1);
  EXPECT_EQ(game.log().Count(c.logged), 1) << c.logged;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionProblemTest,
    ::testing::Values(
        SetUpCase{"WrongPinnedKey", true, true, true, "eu=eu-host:7420#{other}", "THE ROOM SERVER'S KEY IS NOT THE PINNED ONE", "room server eu-host:7420: "},
        SetUpCase{"PinnedKeyNotAKey", true, true, true, "eu=eu-host:7420#not-a-key", "THE KEY GIVEN FOR THE ROOM SERVER IS NOT A KEY", "the key pinned for the room server eu-host:7420 is not a key"},
        SetUpCase{"NoKeyForASealedServer", true, true, true, "eu=eu-host:7420",
                  "THE ROOM SERVER REFUSED: this room server seals its traffic: its key must be pinned (RoomServers "
                  "region=host:port#KEY)", "room server eu-host:7420 refused the connection: this room server seals its traffic"},
        SetUpCase{"BuiltInBackendWithoutTicket", true, true, false, "eu=eu-host:7420#{key}",
                  "THE ROOM SERVER REFUSED: a room ticket is required: sign in to the backend", "room server eu-host:7420 refused the connection: a room ticket is required"},
        SetUpCase{"ServerTrustsAnotherBackend", true, false, true, "eu=eu-host:7420#{key}",
                  "THE ROOM SERVER REFUSED: room ticket not signed by the backend", "room server eu-host:7420 refused the connection: room ticket not signed"},
        SetUpCase{"PinnedKeyForAnOpenServer", false, true, true, "eu=eu-host:7420#{key}", "THE ROOM SERVER DOES NOT SEAL ITS TRAFFIC", "room server eu-host:7420: "},
        SetUpCase{"NoServerThere", true, true, true, "eu=nowhere:1#{key}", "THE ROOM SERVER DOES NOT ANSWER", "room server nowhere:1 does not answer; not connected"}),
    [](const ::testing::TestParamInfo<SetUpCase>& info) { return std::string(info.param.name); });

// A RoomServers entry the game cannot use is refused on the status line, with the regions it
// knows, and is never connected to: the server is there and open, yet the game stays off it.
struct SettingCase {
  const char* name;
  const char* entry;
  const char* shown;
};
void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

class RoomServersSettingTest : public ConnectionFixture, public ::testing::WithParamInterface<SettingCase> {
 protected:
  void SetUp() override {
    entryInSettings_ = true;
    SetUpWith({"", false, true, true, GetParam().entry, "", ""});
  }
};

TEST_P(RoomServersSettingTest, TheStatusLineSaysWhatIsWrongWithTheEntryAndNamesTheRegions) {
  SignIn(true);
  const std::string expected =
      std::string(kNotConnected) + " | SETTINGS.JSON, ROOMSERVERS NOT USED: " + GetParam().shown;
  EXPECT_TRUE(RunUntil([&] { return StatusLine() == expected; }, 20)) << StatusLine();
  RunUntil([] { return false; }, 6);  // past the regions' pings
  EXPECT_EQ(StatusLine(), expected);
  EXPECT_FALSE(PhotonMultiplayerManager::Instance->PhotonNetworkActive);
  EXPECT_EQ(game.log().Count(std::string("RoomServers in settings.json -> ") + GetParam().shown), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoomServersSettingTest,
    ::testing::Values(SettingCase{"NoRegion", "eu-host:7420", "\"eu-host:7420\" has no region: put eu=, us= or asia= before it"},
                      SettingCase{"UnknownRegion", "europe=eu-host:7420", "\"europe\" is not a region: use eu, us or asia"}),
    [](const ::testing::TestParamInfo<SettingCase>& info) { return std::string(info.param.name); });

class ConnectionLostTest : public ConnectionFixture {
 protected:
  void SetUp() override { SetUpWith({"", true, true, true, "eu=eu-host:7420#{key}", "", ""}); }
};

TEST_F(ConnectionLostTest, AServerGoneWhileTheMenuIsUpShowsDisconnectedAndAReconnectClearsIt) {
  SignIn(true);
  ASSERT_TRUE(RunUntil([&] { return StatusLine().find("<color=green>CONNECTED</color>") != std::string::npos; }, 20)) << StatusLine();
  server_.reset();
  serverTransport_.reset();
  const std::string expected = std::string(kNotConnected) + " | DISCONNECTED";
  ASSERT_TRUE(RunUntil([&] { return StatusLine() == expected; }, 20)) << StatusLine();
  // The sign-in button's way back: a server there again, and the line is the plain one.
  serverTransport_ = net_->Listen("eu-host:7420");
  server_ = std::make_unique<rooms::RoomServer>(sealed_.Seal(*serverTransport_), game.harness().clock());
  server_->SetPolicy(servers::GameRoomPolicy());
  sealed_.CheckTickets(*server_);
  SignIn(true);
  EXPECT_TRUE(RunUntil([&] { return StatusLine().find("<color=green>CONNECTED</color>") != std::string::npos; }, 20)) << StatusLine();
  EXPECT_EQ(StatusLine().find("DISCONNECTED"), std::string::npos);
}

}  // namespace
