#pragma once
// The game on a headless world in a room of the in-process room server, with bare peers as
// the other players. Header only, like GameFixture.
#include <memory>
#include <string>
#include <vector>

#include "frame/VehicleDatasetManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/PlayerData.h"
#include "platform/json/Json.h"
#include "platform/rooms/InProcessTransport.h"
#include "platform/rooms/RoomServer.h"
#include "servers/rooms/GameRoomPolicy.h"
#include "platform/rooms/RoomService.h"
#include "services/PlayfabManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScriptedRoomPeer.h"
#include "tests/support/SealedRooms.h"

namespace testing_support {

class MatchFixture {
 public:
  static constexpr const char* kAddress = "eu-host:7420";

  MatchFixture() {
    engine::FakeClock& clock = game.harness().clock();
    net_ = rooms::InProcessNetwork::Create(clock, {0.01, 0.02, 0, 5});
    serverTransport_ = net_->Listen(kAddress);
    server_ = std::make_unique<rooms::RoomServer>(sealed_.Seal(*serverTransport_), clock);
    // The rules the game's own room server runs with, sealed and checking tickets as it does.
    server_->SetPolicy(servers::GameRoomPolicy());
    sealed_.CheckTickets(*server_);
    auto sharedClock = std::shared_ptr<const engine::Clock>(&clock, [](const engine::Clock*) {});
    auto net = net_;
    auto* gameTransport = &gameTransport_;
    rooms::RoomService::Install(std::make_shared<rooms::RoomService>(
        [net, gameTransport] {
          auto transport = net->NewClient();
          *gameTransport = transport.get();
          return testing_rooms::SealedRooms::Client(std::move(transport));
        },
        sharedClock, rooms::ParseRoomServers("eu=" + sealed_.Pinned(kAddress))));
  }
  ~MatchFixture() {
    peers_.clear();
    rooms::RoomService::Install(nullptr);
  }

  rooms::RoomClient& client() { return rooms::RoomService::Installed()->Client(); }
  rooms::RoomServer& server() { return *server_; }
  // The game's connection drops as a lost network would drop it.
  void CutGame() {
    if (gameTransport_) net_->Cut(*gameTransport_);
  }

  testing_rooms::ScriptedRoomPeer& AddPeer(const std::string& nickname, const std::string& gameMasterKey = {}) {
    peers_.push_back(std::make_unique<testing_rooms::ScriptedRoomPeer>(*net_, game.harness().clock(), sealed_.Pinned(kAddress),
                                                                       nickname, gameMasterKey,
                                                                       sealed_.Ticket("id-" + nickname, nickname)));
    return *peers_.back();
  }

  // One game frame; the server and every peer take their turn after it.
  void Frame() {
    game.RunFrame();
    server_->Update();
    for (auto& p : peers_) p->Pump();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void For(double seconds) { Frames(static_cast<int>(seconds / HeadlessWorld::kStep + 0.5)); }
  template <class F>
  bool Until(F&& condition, double maxSeconds) {
    const int n = static_cast<int>(maxSeconds / HeadlessWorld::kStep + 0.5);
    for (int i = 0; i < n; ++i) {
      if (condition()) return true;
      Frame();
    }
    return condition();
  }

  // The room ticket the sign-in gets from the backend for that player.
  void GiveTicket(const std::string& id, const std::string& name) {
    PlayfabManager::Instance->OnRoomTicket({sealed_.Ticket(id, name), 600});
  }
  // The game connects under that nickname (as the sign-in would have it).
  void ConnectGame(const std::string& nickname = "Me") {
    client().Connect(sealed_.Pinned(kAddress), nickname, "id-" + nickname, "3.00", {}, sealed_.Ticket("id-" + nickname, nickname));
    For(0.2);
  }
  // The game makes a room; the room's server name.
  std::string GameCreatesRoom(int maxPlayers = 4, rooms::PropertyTable properties = {}) {
    rooms::CreateOptions options;
    options.maxPlayers = maxPlayers;
    options.properties = std::move(properties);
    options.lobbyKeys = {"rm", "pw", "map", "gm"};
    client().CreateRoom(options);
    For(0.2);
    return client().Room().name;
  }

  // From the menu: the game hosts a race on map 2 in room "R" (or `roomName`) and these peers
  // join it, each with the first car and the next player number; true once the match started.
  bool StartRace(const std::vector<std::string>& nicknames, const std::string& roomName = "R") {
    game.LoadMenu();
    For(1.0);
    ConnectGame("Deniz");
    const std::string room = GameCreatesRoom(4, {{"rm", roomName}, {"map", 2}, {"gm", std::string("RACE")}});
    std::vector<testing_rooms::ScriptedRoomPeer*> joined;
    for (const std::string& name : nicknames) {
      testing_rooms::ScriptedRoomPeer& peer = AddPeer(name);
      For(0.2);
      peer.Join(room);
      For(0.3);
      PlayerData record;
      record.PlayerName = name;
      record.myVehicleData = VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData.at(0);
      peer.Publish({{"pd", json::Write(record)}});
      joined.push_back(&peer);
    }
    For(0.2);
    client().SetRoomOption(rooms::RoomOption::Open, 0);
    client().LoadLevelForAll(2);
    game.world().scenes().LoadScene(2);
    if (!Until([&] { return game.world().scenes().activeSceneBuildIndex() == 2; }, 3.0)) return false;
    int number = 1;
    for (testing_rooms::ScriptedRoomPeer* peer : joined) {
      peer->Publish({{"pNr", number++}});
      peer->Publish({{"PlayerLoadedLevel", true}});
      peer->Call(999, "RPC_LoadedGameScene", rooms::CallTarget::Master, {});
    }
    return Until([] { return PhotonOnJoined::Instance && PhotonOnJoined::Instance->GameStartActive; }, 12.0);
  }
  testing_rooms::ScriptedRoomPeer& peer(std::size_t i) { return *peers_.at(i); }

  GameFixture game;

 private:
  std::shared_ptr<rooms::InProcessNetwork> net_;
  std::unique_ptr<rooms::ServerTransport> serverTransport_;
  testing_rooms::SealedRooms sealed_;
  std::unique_ptr<rooms::RoomServer> server_;
  std::vector<std::unique_ptr<testing_rooms::ScriptedRoomPeer>> peers_;
  rooms::ClientTransport* gameTransport_ = nullptr;
};

}  // namespace testing_support
