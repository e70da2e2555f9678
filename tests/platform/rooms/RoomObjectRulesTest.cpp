/*
 * Drives a room server in process with scripted players and checks who may act on a car, how often
 * a report about one gets through, and who carries the game-master mark. The fixture installs the
 * game's policy and one game-master key before any player connects. The tests then queue requests,
 * run the fake clock so they can travel, and read the outcome from what the players' clients
 * recorded. A refusal shows only as an event that did not arrive, so each such check needs a run
 * before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/rooms/InProcessTransport.h"
#include "platform/rooms/RoomServer.h"
#include "servers/rooms/GameRoomPolicy.h"
#include "tests/support/InProcessRoomServerTest.h"
#include "tests/support/ScriptedRoomPeer.h"

using namespace rooms;
using testing_rooms::ScriptedRoomPeer;

namespace {

// Objects, car calls and game-master marks, with a host and two others in one room.
class RoomObjectRulesTest : public testing_rooms::InProcessRoomServerTest {
 protected:
  RoomObjectRulesTest() : InProcessRoomServerTest({0.01, 0.02, 0.0, 9}) {
    server_->SetGameMasterKeys({"gm-secret-1"});
    RoomPolicy policy;
    servers::AddGameRules(policy);
    server_->SetPolicy(policy);
  }

  // The first peer added becomes the host, since Room() creates through peers_[0]. The returned
  // reference outlives later additions, because the vector holds pointers and only those move when
  // it grows.
  ScriptedRoomPeer& Peer(const std::string& name) {
    peers_.push_back(std::make_unique<ScriptedRoomPeer>(*net_, clock_, "eu", name));
    return *peers_.back();
  }
  void Run(double seconds) {
    RunFrames(seconds, peers_, [](ScriptedRoomPeer& p) { p.Pump(); });
  }
  // Host, then the others joined, each with one car.
  void Room() {
    // Each stage needs the one before it to have gone through: a connection before creating, the
    // host's room name before joining, and being in the room before making a car.
    Run(0.2);
    peers_[0]->Create();
    Run(0.2);
    for (std::size_t i = 1; i < peers_.size(); ++i) peers_[i]->Join(peers_[0]->client().Room().name);
    Run(0.2);
    for (auto& p : peers_) p->Instantiate("VehiclesPhoton/Car", {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f});
    Run(0.2);
  }

  std::vector<std::unique_ptr<ScriptedRoomPeer>> peers_;
};

TEST_F(RoomObjectRulesTest, OnlyAnOwnerDestroysItsCarAndCallsItsDecalAndHorn) {
  ScriptedRoomPeer& host = Peer("Host");
  ScriptedRoomPeer& ann = Peer("Ann");
  ScriptedRoomPeer& ben = Peer("Ben");
  Room();
  const int annCar = ann.LastObjectView();
  // Zero stands for no car here; without this check the refusals below could pass merely because
  // there was nothing to act on.
  ASSERT_NE(annCar, 0);
  const std::string destroyed = "destroyed " + std::to_string(annCar);

  // Neither the master nor another player removes Ann's car, nor speaks for it.
  host.client().Destroy(annCar);
  ben.client().Destroy(annCar);
  ben.Call(annCar, "RPC_ModicationHorn", CallTarget::All, {std::string("1")});
  ben.Call(annCar, "RPC_GetDecalTexture", CallTarget::AllBuffered, {Bytes{1, 2, 3}});
  Run(0.3);
  EXPECT_FALSE(host.events().Has(destroyed));
  const std::string hornByBen = "call " + std::to_string(annCar) + " RPC_ModicationHorn from " + std::to_string(ben.actor());
  EXPECT_FALSE(host.events().Has(hornByBen));

  // The same horn call and destroy, now from the owner, show that the event texts checked above do
  // appear when allowed. The horn goes first, while the car still exists.
  ann.Call(annCar, "RPC_ModicationHorn", CallTarget::All, {std::string("1")});
  ann.client().Destroy(annCar);
  Run(0.3);
  EXPECT_TRUE(host.events().Has("call " + std::to_string(annCar) + " RPC_ModicationHorn from " + std::to_string(ann.actor())));
  EXPECT_TRUE(host.events().Has(destroyed));
  EXPECT_TRUE(ben.events().Has(destroyed));

  // A leaver's car goes with it.
  const int benCar = ben.LastObjectView();
  ben.client().LeaveRoom();
  Run(0.3);
  EXPECT_TRUE(host.events().Has("destroyed " + std::to_string(benCar)));
}

TEST_F(RoomObjectRulesTest, AMissingDecalReportPassesOncePerSenderAndCarInFiveSeconds) {
  ScriptedRoomPeer& host = Peer("Host");
  ScriptedRoomPeer& ann = Peer("Ann");
  ScriptedRoomPeer& ben = Peer("Ben");
  Room();
  const int car = ann.LastObjectView();
  const std::string fromBen = "call " + std::to_string(car) + " RPC_MasterDecalLoadingError from " + std::to_string(ben.actor());
  for (int i = 0; i < 5; ++i) ben.Call(car, "RPC_MasterDecalLoadingError", CallTarget::Master, {});
  // The host reports the same car right after Ben's five, and still gets one through, so one
  // sender's limit does not use up another's.
  host.Call(car, "RPC_MasterDecalLoadingError", CallTarget::Master, {});
  Run(1.0);
  EXPECT_EQ(host.events().Count(fromBen), 1);
  EXPECT_EQ(host.events().Count("call " + std::to_string(car) + " RPC_MasterDecalLoadingError from " +
                                std::to_string(host.actor())),
            1);
  // With the 1.0 s already run this makes 5.5 s since Ben's first burst, just past the five-second
  // window. His next report passes, and the running count goes from 1 to 2.
  Run(4.5);
  ben.Call(car, "RPC_MasterDecalLoadingError", CallTarget::Master, {});
  // A report on a view with no car is no report.
  ben.Call(car + 50, "RPC_MasterDecalLoadingError", CallTarget::Master, {});
  Run(0.3);
  EXPECT_EQ(host.events().Count(fromBen), 2);
  EXPECT_FALSE(host.events().Has("call " + std::to_string(car + 50) + " RPC_MasterDecalLoadingError from " + std::to_string(ben.actor())));
}

TEST_F(RoomObjectRulesTest, TheGameMasterMarkNeedsAListedKeyAndIsTheServersAlone) {
  peers_.push_back(std::make_unique<ScriptedRoomPeer>(*net_, clock_, "eu", "Host"));
  ScriptedRoomPeer& host = *peers_.back();
  // Two clients connecting with keys of their own: one listed, one not.
  auto make = [&](const std::string& name, const std::string& key) {
    // The client keeps working on this transport, so both are handed back together. The pair
    // destroys its second member first, which ends the client before its transport.
    auto transport = net_->NewClient();
    auto client = std::make_unique<RoomClient>(*transport, clock_);
    client->Connect("eu", name, "id", "3.00", key);
    return std::make_pair(std::move(transport), std::move(client));
  };
  auto [gmTransport, gm] = make("Deniz", "gm-secret-1");
  auto [fakeTransport, fake] = make("Deniz2", "guess");
  // These two clients are not in peers_, so Run() would not pump them. Adding 0.5 rounds to the
  // nearest step, so a quotient a hair under a whole number does not lose one.
  auto run = [&](double s) {
    for (int i = 0; i < static_cast<int>(s / kStep + 0.5); ++i) {
      clock_.Advance(kStep);
      server_->Update();
      host.Pump();
      gm->Pump();
      fake->Pump();
    }
  };
  run(0.2);
  host.Create();
  run(0.2);
  gm->JoinRoom(host.client().Room().name, "");
  fake->JoinRoom(host.client().Room().name, "");
  run(0.3);
  // The client with the unlisted key claims the mark for itself; the host must not see it.
  fake->SetLocalPlayerProperties({{"GameMaster", true}});
  run(0.3);
  const RoomPlayer* marked = host.client().Player(gm->LocalActor());
  const RoomPlayer* unmarked = host.client().Player(fake->LocalActor());
  ASSERT_TRUE(marked && unmarked);
  // Find gives a null pointer when the property is absent, so presence is tested before the value
  // is read.
  EXPECT_TRUE(Find<bool>(marked->properties, "GameMaster") && *Find<bool>(marked->properties, "GameMaster"));
  EXPECT_EQ(Find<bool>(unmarked->properties, "GameMaster"), nullptr);
  // The listed key must not turn up in any log line, even though a client connected with it.
  for (const std::string& line : log_) EXPECT_EQ(line.find("gm-secret"), std::string::npos) << line;
}

}  // namespace
