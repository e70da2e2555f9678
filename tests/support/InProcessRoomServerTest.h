#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/rooms/InProcessTransport.h"
#include "platform/rooms/RoomServer.h"

namespace testing_rooms {

// The server side of the in-process room tests: a room server listening as "eu" on an
// in-process network of the given conditions, on a fake clock, keeping every line it logs.
class InProcessRoomServerTest : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 60.0;

  explicit InProcessRoomServerTest(rooms::InProcessNetwork::Conditions conditions)
      : net_(rooms::InProcessNetwork::Create(clock_, conditions)),
        serverTransport_(net_->Listen("eu")),
        server_(std::make_unique<rooms::RoomServer>(*serverTransport_, clock_, [this](std::string_view l) { log_.emplace_back(l); })) {}

  // Frames of kStep for that long: the clock, the server, then each of the clients.
  template <class Clients, class Pump>
  void RunFrames(double seconds, Clients& clients, Pump pump) {
    const int frames = static_cast<int>(seconds / kStep + 0.5);
    for (int i = 0; i < frames; ++i) {
      clock_.Advance(kStep);
      server_->Update();
      for (auto& c : clients) pump(*c);
    }
  }

  bool Logged(std::string_view part) const {
    return std::any_of(log_.begin(), log_.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  engine::FakeClock clock_;
  std::shared_ptr<rooms::InProcessNetwork> net_;
  std::unique_ptr<rooms::ServerTransport> serverTransport_;
  std::unique_ptr<rooms::RoomServer> server_;
  std::vector<std::string> log_;
};

}  // namespace testing_rooms
