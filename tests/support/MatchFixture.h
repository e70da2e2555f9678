#pragma once
// The game on a headless world in a room of the in-process room server, with bare peers as
// the other players. Header only, like GameFixture.
#include <memory>
#include <string>
#include <vector>

#include "platform/rooms/InProcessTransport.h"
#include "platform/rooms/RoomServer.h"
#include "platform/rooms/RoomService.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScriptedRoomPeer.h"

namespace testing_support {

class MatchFixture {
 public:
  static constexpr const char* kAddress = "eu-host:7420";

  MatchFixture() {
    engine::FakeClock& clock = game.harness().clock();
    net_ = rooms::InProcessNetwork::Create(clock, {0.01, 0.02, 0, 5});
    serverTransport_ = net_->Listen(kAddress);
    server_ = std::make_unique<rooms::RoomServer>(*serverTransport_, clock);
    auto sharedClock = std::shared_ptr<const engine::Clock>(&clock, [](const engine::Clock*) {});
    auto net = net_;
    auto* gameTransport = &gameTransport_;
    rooms::RoomService::Install(std::make_shared<rooms::RoomService>(
        [net, gameTransport] {
          auto transport = net->NewClient();
          *gameTransport = transport.get();
          return transport;
        },
        sharedClock, rooms::ParseRoomServers(std::string("eu=") + kAddress)));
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

  testing_rooms::ScriptedRoomPeer& AddPeer(const std::string& nickname) {
    peers_.push_back(std::make_unique<testing_rooms::ScriptedRoomPeer>(*net_, game.harness().clock(), kAddress, nickname));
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

  // The game connects under that nickname (as the sign-in would have it).
  void ConnectGame(const std::string& nickname = "Me") {
    client().Connect(kAddress, nickname, "id-" + nickname, "3.00");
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

  GameFixture game;

 private:
  std::shared_ptr<rooms::InProcessNetwork> net_;
  std::unique_ptr<rooms::ServerTransport> serverTransport_;
  std::unique_ptr<rooms::RoomServer> server_;
  std::vector<std::unique_ptr<testing_rooms::ScriptedRoomPeer>> peers_;
  rooms::ClientTransport* gameTransport_ = nullptr;
};

}  // namespace testing_support
