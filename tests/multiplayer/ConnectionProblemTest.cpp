// A connection that fails as set up, or is lost, says why on the main menu's status line, in
// the player's language, where before only the log did.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "multiplayer/PhotonMultiplayerManager.h"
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
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionProblemTest,
    ::testing::Values(
        SetUpCase{"WrongPinnedKey", true, true, true, "eu=eu-host:7420#{other}", "THE ROOM SERVER'S KEY IS NOT THE PINNED ONE"},
        SetUpCase{"PinnedKeyNotAKey", true, true, true, "eu=eu-host:7420#not-a-key", "THE KEY GIVEN FOR THE ROOM SERVER IS NOT A KEY"},
        SetUpCase{"NoKeyForASealedServer", true, true, true, "eu=eu-host:7420",
                  "THE ROOM SERVER REFUSED: this room server seals its traffic: its key must be pinned (RoomServers "
                  "region=host:port#KEY)"},
        SetUpCase{"BuiltInBackendWithoutTicket", true, true, false, "eu=eu-host:7420#{key}",
                  "THE ROOM SERVER REFUSED: a room ticket is required: sign in to the backend"},
        SetUpCase{"ServerTrustsAnotherBackend", true, false, true, "eu=eu-host:7420#{key}",
                  "THE ROOM SERVER REFUSED: room ticket not signed by the backend"},
        SetUpCase{"PinnedKeyForAnOpenServer", false, true, true, "eu=eu-host:7420#{key}", "THE ROOM SERVER DOES NOT SEAL ITS TRAFFIC"},
        SetUpCase{"NoServerThere", true, true, true, "eu=nowhere:1#{key}", "THE ROOM SERVER DOES NOT ANSWER"}),
    [](const ::testing::TestParamInfo<SetUpCase>& info) { return std::string(info.param.name); });

class ConnectionLostTest : public ConnectionFixture {
 protected:
  void SetUp() override { SetUpWith({"", true, true, true, "eu=eu-host:7420#{key}", ""}); }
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
