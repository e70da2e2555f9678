/*
 * Brings a game up to the lobby of a sealed local room server, so derived tests start connected.
 * Time moves in Frames: the game runs first, then the server, then the peers, and the helpers wait
 * this way so one request is answered before the next. Peers use the same network and server as
 * the game but are plain room clients, whose events a recording listener collects.
 */
#pragma once
// One headless game on the room service of one region, with bare room clients beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "multiplayer/PhotonChatManager.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "platform/rooms/InProcessTransport.h"
#include "platform/rooms/RoomServer.h"
#include "servers/rooms/GameRoomPolicy.h"
#include "platform/rooms/RoomService.h"
#include "services/PlayfabManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/RoomTestPeer.h"
#include "tests/support/SealedRooms.h"
#include "texts/LanguageManager.h"

namespace testing_rooms {

struct BarePeer {
  // The client below works on this transport, so the transport is declared first and destroyed
  // after the client.
  std::unique_ptr<rooms::ClientTransport> transport;
  std::unique_ptr<rooms::RoomClient> client;
  RecordingListener events;
};

class RoomGameTest : public ::testing::Test {
 protected:
  explicit RoomGameTest(const std::string& nickname = "Deniz") {
    engine::FakeClock& clock = game.harness().clock();
    net_ = rooms::InProcessNetwork::Create(clock, {0.02, 0.03, 0, 3});
    serverTransport_ = net_->Listen("eu-host:7420");
    server_ = std::make_unique<rooms::RoomServer>(sealed_.Seal(*serverTransport_), clock,
                                             [this](std::string_view line) { serverLog_.emplace_back(line); });
    // The rules the game's own room server runs with, sealed and checking tickets as it does.
    server_->SetPolicy(servers::GameRoomPolicy());
    sealed_.CheckTickets(*server_);
    auto sharedClock = std::shared_ptr<const engine::Clock>(&clock, [](const engine::Clock*) {});
    // The factory captures this copy rather than the fixture, so the service keeps the network
    // alive by itself.
    auto net = net_;
    rooms::RoomService::Install(std::make_shared<rooms::RoomService>(
        [net] { return SealedRooms::Client(net->NewClient()); }, sharedClock,
        rooms::ParseRoomServers("eu=" + sealed_.Pinned("eu-host:7420"))));
    game.LoadMenu();
    Frames(5);
    // The ticket the sign-in got from the backend.
    PlayfabManager::Instance->OnRoomTicket({sealed_.Ticket("player-1", nickname), 600});
    // The ticket has to be in place by now, because the server checks tickets.
    photon().ConnectToRegionMaster("player-1", nickname);
    // The condition also drives the server and peers; without those calls nothing would answer the
    // game's connect during this wait.
    game.RunUntil([this] {
      server_->Update();
      Pump();
      return photon().PhotonNetworkActive && Client().InLobby();
    }, 10);
  }
  ~RoomGameTest() override { rooms::RoomService::Install(nullptr); }

  void Pump() {
    for (auto& p : peers_) p->client->Pump();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      game.RunFrame();
      server_->Update();
      Pump();
    }
  }
  // Sixty frames make a second, and the added half rounds to the nearest frame: 0.3 gives 18.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

  BarePeer& Peer(const std::string& nickname) {
    auto p = std::make_unique<BarePeer>();
    p->transport = SealedRooms::Client(net_->NewClient());
    p->client = std::make_unique<rooms::RoomClient>(*p->transport, game.harness().clock());
    p->client->AddListener(&p->events);
    // The ticket is made for the same id and nickname as the connect: Ayla gives id-Ayla in both.
    p->client->Connect(sealed_.Pinned("eu-host:7420"), nickname, std::string("id-").append(nickname), "3.00", {},
                       sealed_.Ticket(std::string("id-").append(nickname), nickname));
    // The vector holds pointers, so the reference returned below stays valid when more peers are
    // added.
    peers_.push_back(std::move(p));
    Seconds(0.3);
    peers_.back()->client->JoinLobby();
    Seconds(0.3);
    return *peers_.back();
  }
  // A peer's own room, made as the game makes one.
  BarePeer& Host(const std::string& nickname, const std::string& password = "") {
    BarePeer& p = Peer(nickname);
    p.client->CreateRoom({4, password, {{"rm", nickname + " Room"}}, {"rm", "pw", "map", "gm"}});
    Seconds(0.3);
    return p;
  }
  // The game's room with `n` peers joined.
  std::vector<BarePeer*> GameRoom(int n) {
    photon().SetCreateRoom("Deniz Room", "");
    Seconds(0.3);
    std::vector<BarePeer*> out;
    for (int i = 0; i < n; ++i) {
      // The game is the first player, so peers count from P2: an n of 2 gives P2 and P3.
      BarePeer& p = Peer(std::string("P").append(std::to_string(i + 2)));
      p.client->JoinRoom(Client().Room().name, "");
      Seconds(0.3);
      out.push_back(&p);
    }
    return out;
  }

  PhotonMultiplayerManager& photon() { return *PhotonMultiplayerManager::Instance; }
  PhotonChatManager& chat() { return *PhotonChatManager::Instance; }
  rooms::RoomClient& Client() { return rooms::RoomService::Installed()->Client(); }
  const LanguageManager& Texts() { return *LanguageManager::Instance; }
  bool Shows(const std::string& text) {
    const auto texts = game.harness().VisibleTexts();
    // Compares whole texts, so a part of a longer label does not match.
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  // Declared first and so destroyed last, because the network, server and peers use its clock.
  testing_support::GameFixture game;
  std::shared_ptr<rooms::InProcessNetwork> net_;
  std::unique_ptr<rooms::ServerTransport> serverTransport_;
  SealedRooms sealed_;
  std::unique_ptr<rooms::RoomServer> server_;
  std::vector<std::unique_ptr<BarePeer>> peers_;
  // Every line the server logged.
  std::vector<std::string> serverLog_;
};

}  // namespace testing_rooms
