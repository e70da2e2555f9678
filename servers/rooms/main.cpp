// carpark-rooms: the room service over ENet (UDP). Prints its address first, logs rooms and
// refusals to standard error and stops cleanly on SIGINT or SIGTERM.
#include <signal.h>

#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/rooms/EnetTransport.h"
#include "platform/rooms/RoomServer.h"
#include "servers/ServerArguments.h"
#include "servers/rooms/GameRoomPolicy.h"

namespace {

constexpr const char* kUsage = "usage: carpark-rooms [--bind ADDRESS] [--port N] [--game-masters FILE]\n";

volatile std::sig_atomic_t stopRequested = 0;

void OnStop(int) { stopRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
  servers::ServerArguments options;
  options.port = 7420;
  if (const auto exit = servers::ReadServerArguments(argc, argv, kUsage, {"--game-masters"}, options)) return *exit;
  // One game-master key a line; the keys are never printed.
  std::set<std::string> gameMasterKeys;
  if (auto it = options.values.find("--game-masters"); it != options.values.end()) {
    std::ifstream file(it->second);
    if (!file) {
      std::cerr << "carpark-rooms: cannot read the game-master key file\n";
      return 2;
    }
    for (std::string line; std::getline(file, line);) {
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
      if (!line.empty()) gameMasterKeys.insert(line);
    }
  }
  std::string error;
  auto transport = rooms::EnetServerTransport::Listen(options.bind, options.port, rooms::RoomLimits::kConnections, &error);
  if (!transport) {
    std::cerr << "carpark-rooms: cannot listen on " << options.bind << ":" << options.port << ": " << error
              << " (choose another with --port)\n";
    return 1;
  }
  const rooms::ServerLimits limits;
  // A few more than the server keeps, so that one too many is seen, refused and logged.
  transport->SetPeersPerAddress(static_cast<std::size_t>(limits.connectionsPerAddress) + 8);
  transport->SetLog([](std::string_view line) { std::cerr << "carpark-rooms: " << line << "\n"; });
  std::cout << options.bind << ":" << transport->Port() << std::endl;
  std::cerr << "carpark-rooms: listening on " << options.bind << ":" << transport->Port() << "\n";

  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  engine::SystemClock clock;
  rooms::RoomServer server(*transport, clock, [](std::string_view line) { std::cerr << "carpark-rooms: " << line << "\n"; });
  server.SetGameMasterKeys(std::move(gameMasterKeys));
  server.SetPolicy(servers::GameRoomPolicy());
  // The wait of each poll paces the loop; traffic wakes it at once, and under load the socket
  // is read at most every millisecond, in batches.
  transport->SetWait(5);
  transport->SetPace(1);
  while (!stopRequested) server.Update();
  std::cerr << "carpark-rooms: stopped\n";
  return 0;
}
