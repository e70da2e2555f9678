/*
 * Checks how the multiplayer manager picks, joins and changes regions, using two in-process room
 * servers and one configured region that has no server. The fixture puts a network with its own
 * delay behind each server and installs a room service whose transports find the network by
 * address. Tests call the manager or start its region routine, then step through Frames so the
 * servers can answer. Results are read from both ends: the manager's public state and the servers'
 * connection counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "multiplayer/PhotonMultiplayerManager.h"
#include "platform/engine/World.h"
#include "platform/rooms/InProcessTransport.h"
#include "platform/rooms/RoomServer.h"
#include "platform/rooms/RoomService.h"
#include "tests/support/GameFixture.h"

namespace {

using rooms::ClientTransport;
using rooms::InProcessNetwork;

// Picks the network of the address it connects to, so each region has its own latency.
class RoutingTransport final : public ClientTransport {
 public:
  explicit RoutingTransport(std::map<std::string, std::shared_ptr<InProcessNetwork>> nets) : nets_(std::move(nets)) {}
  // An address outside the map is refused here, which is how the fixture's asia entry fails. Each
  // known address gets a new client; until one is found inner_ stays null and the other methods do
  // nothing.
  bool Connect(const std::string& address) override {
    auto it = nets_.find(address);
    if (it == nets_.end()) return false;
    inner_ = it->second->NewClient();
    return inner_->Connect(address);
  }
  void Send(rooms::Channel c, const rooms::Bytes& d) override {
    if (inner_) inner_->Send(c, d);
  }
  void Disconnect() override {
    if (inner_) inner_->Disconnect();
  }
  void Poll(std::vector<rooms::TransportEvent>& out) override {
    if (inner_) inner_->Poll(out);
  }

 private:
  std::map<std::string, std::shared_ptr<InProcessNetwork>> nets_;
  std::unique_ptr<ClientTransport> inner_;
};

// Runs a routine for a screen that may close before it ends.
struct Picker : engine::Component {};

class PhotonMultiplayerManagerTest : public ::testing::Test {
 protected:
  PhotonMultiplayerManagerTest() {
    engine::FakeClock& clock = game.harness().clock();
    // The eu link gets 0.06 where us gets 0.01, so us is the quicker region although eu comes
    // first in the server list below.
    euNet_ = InProcessNetwork::Create(clock, {0.06, 0.06, 0, 1});
    usNet_ = InProcessNetwork::Create(clock, {0.01, 0.01, 0, 2});
    euTransport_ = euNet_->Listen("eu-host:7420");
    usTransport_ = usNet_->Listen("us-host:7420");
    eu_ = std::make_unique<rooms::RoomServer>(*euTransport_, clock);
    us_ = std::make_unique<rooms::RoomServer>(*usTransport_, clock);
    std::map<std::string, std::shared_ptr<InProcessNetwork>> nets{{"eu-host:7420", euNet_}, {"us-host:7420", usNet_}};
    // The harness owns the clock, so this shared pointer has an empty deleter and must not be used
    // after the game is gone.
    auto sharedClock = std::shared_ptr<const engine::Clock>(&clock, [](const engine::Clock*) {});
    rooms::RoomService::Install(std::make_shared<rooms::RoomService>(
        [nets] { return std::make_unique<RoutingTransport>(nets); }, sharedClock,
        rooms::ParseRoomServers("eu=eu-host:7420 us=us-host:7420 asia=nowhere:1")));
    game.LoadMenu();
    Frames(5);
  }
  // Members are destroyed after this body, so the installed service is dropped while the clock and
  // networks it uses still exist.
  ~PhotonMultiplayerManagerTest() override { rooms::RoomService::Install(nullptr); }

  // With serversAnswer false the game runs on while neither server handles anything, which
  // imitates a link where probes go unanswered.
  void Frames(int n, bool serversAnswer = true) {
    for (int i = 0; i < n; ++i) {
      game.RunFrame();
      if (!serversAnswer) continue;
      eu_->Update();
      us_->Update();
    }
  }
  PhotonMultiplayerManager& photon() { return *PhotonMultiplayerManager::Instance; }

  testing_support::GameFixture game;
  std::shared_ptr<InProcessNetwork> euNet_, usNet_;
  std::unique_ptr<rooms::ServerTransport> euTransport_, usTransport_;
  std::unique_ptr<rooms::RoomServer> eu_, us_;
};

TEST_F(PhotonMultiplayerManagerTest, ConnectsToTheBestAnsweringRegionOnce) {
  ASSERT_TRUE(PhotonMultiplayerManager::Instance);
  EXPECT_FALSE(photon().PhotonNetworkActive);
  EXPECT_EQ(photon().GetRegionsList(), nullptr);
  photon().ConnectToRegionMaster("player-1", "Deniz");
  Frames(400);  // the silent region's time runs out
  ASSERT_TRUE(photon().EnabledRegionCodes);
  // asia has dropped out, and the rest keep the configured order rather than being sorted by
  // speed, so the best region is not simply the first entry.
  EXPECT_EQ(*photon().EnabledRegionCodes, (std::vector<std::string>{"eu", "us"}));
  EXPECT_EQ(photon().BestRegionCode(), "us");
  EXPECT_TRUE(photon().PhotonNetworkActive);
  EXPECT_EQ(photon().CurrentRegionCode, "us");
  EXPECT_EQ(us_->ConnectionCount(), 1);
  EXPECT_EQ(photon().CountOfPlayers, 1);
  EXPECT_GT(photon().Ping, 0);
  photon().ConnectToRegionMaster("player-1", "Other");  // already connected: nothing
  Frames(30);
  EXPECT_EQ(us_->ConnectionCount(), 1);
  // eu was probed too, so zero shows that probing leaves no connection behind.
  EXPECT_EQ(eu_->ConnectionCount(), 0);
  EXPECT_EQ(photon().NickName(), "Deniz");
}

// A link so poor that no probe finishes in time still leads to a connect, to the first region.
TEST_F(PhotonMultiplayerManagerTest, WhenNoRegionAnswersInTimeTheFirstIsTriedAnyway) {
  photon().ConnectToRegionMaster("player-1", "Deniz");
  Frames(400, false);
  ASSERT_TRUE(photon().EnabledRegionCodes);
  // With no answers the list is not cut down: all three configured regions stay, asia included,
  // and the first counts as the best.
  EXPECT_EQ(*photon().EnabledRegionCodes, (std::vector<std::string>{"eu", "us", "asia"}));
  EXPECT_EQ(photon().BestRegionCode(), "eu");
  Frames(120);
  EXPECT_TRUE(photon().PhotonNetworkActive);
  EXPECT_EQ(photon().CurrentRegionCode, "eu");
  EXPECT_EQ(eu_->ConnectionCount(), 1);
}

TEST_F(PhotonMultiplayerManagerTest, ARegionSwitchEndsAfterItsScreenClosedAndTheLastPickWins) {
  // Before the region data no switch happens.
  {
    auto& obj = game.world().CreateObject("picker");
    obj.AddComponent<Picker>().StartCoroutine(photon().SetRegionsChange("eu", false));
    Frames(5);
    EXPECT_EQ(photon().RequestedRegionCode, "");
  }
  photon().ConnectToRegionMaster("player-1", "Deniz");
  Frames(400);
  ASSERT_TRUE(photon().PhotonNetworkActive);
  auto& obj = game.world().CreateObject("menu");
  Picker& picker = obj.AddComponent<Picker>();
  picker.StartCoroutine(photon().SetRegionsChange("asia", false));
  picker.StartCoroutine(photon().SetRegionsChange("eu", false));
  // Both routines lose their owner before another frame runs, so the switch to eu can only
  // complete if it does not depend on the picker living on.
  game.world().Destroy(&obj);
  Frames(2);
  const auto texts = game.harness().VisibleTexts();
  // One toast for each pick, since neither asia nor eu is the best region, us.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "BEST SERVER NAME FOR YOU: America"), 2);
  Frames(60);
  EXPECT_TRUE(photon().PhotonNetworkActive);
  EXPECT_EQ(photon().CurrentRegionCode, "eu");
  EXPECT_EQ(eu_->ConnectionCount(), 1);
  // The switch must also close the old link, not just open one to eu.
  EXPECT_EQ(us_->ConnectionCount(), 0);
}

TEST_F(PhotonMultiplayerManagerTest, PickingTheBestRegionShowsNoToast) {
  photon().ConnectToRegionMaster("player-1", "Deniz");
  Frames(400);
  auto& obj = game.world().CreateObject("menu");
  obj.AddComponent<Picker>().StartCoroutine(photon().SetRegionsChange("us", false));
  Frames(2);
  const auto texts = game.harness().VisibleTexts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "BEST SERVER NAME FOR YOU: America"), 0);
  Frames(60);
  EXPECT_TRUE(photon().PhotonNetworkActive);
  EXPECT_EQ(photon().CurrentRegionCode, "us");
}

}  // namespace
