// carpark-rooms: the room service over ENet (UDP). Prints its address first, logs rooms and
// refusals to standard error and stops cleanly on SIGINT or SIGTERM.
#include <signal.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/rooms/EnetTransport.h"
#include "platform/rooms/RoomKeys.h"
#include "platform/rooms/RoomServer.h"
#include "platform/rooms/SecureTransport.h"
#include "servers/ServerArguments.h"
#include "servers/rooms/GameRoomPolicy.h"

namespace {

constexpr const char* kUsage =
    "usage: carpark-rooms [--bind ADDRESS] [--port N] [--game-masters FILE]\n"
    "                     (--ticket-key KEY|FILE [--key-file FILE] | --open) [--print-key]\n"
    "  --bind        the address to listen on (default 127.0.0.1: this machine only; 0.0.0.0\n"
    "                lets games on other machines reach it)\n"
    "  --port        the UDP port (default 7420; 0 takes a free one, printed first)\n"
    "  --ticket-key  the backend's room-ticket key (carpark-backend --print-room-key), a file\n"
    "                holding it, or the backend's .room-key file: a player is let in only with\n"
    "                a ticket it signed\n"
    "  --key-file    this server's own key, which games pin, made at the first start when\n"
    "                missing (default carpark-rooms.key); the traffic is sealed with it\n"
    "  --print-key   print the public half of the --key-file key and exit\n"
    "  --game-masters  a file of game-master keys, one a line: a player whose RoomGameMasterKey\n"
    "                setting holds one is a game master in every room it enters\n"
    "  --open        no tickets and no sealing: a player is who it says it is and the traffic\n"
    "                is readable; only for a trusted network without a backend\n";

constexpr const char* kDefaultKeyFile = "carpark-rooms.key";

volatile std::sig_atomic_t stopRequested = 0;

void OnStop(int) { stopRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
  servers::ServerArguments options;
  options.port = 7420;
  if (const auto exit = servers::ReadServerArguments(argc, argv, kUsage, {"--game-masters", "--ticket-key", "--key-file"},
                                                     {"--open", "--print-key"}, options)) {
    return *exit;
  }
  const bool open = options.flags.count("--open") > 0;
  // The two are alternatives: a key given beside --open would be dropped in silence, and the
  // server would take players unchecked though its operator asked for tickets.
  if (open && options.values.count("--ticket-key")) {
    std::cerr << "carpark-rooms: --open and --ticket-key are alternatives: --ticket-key checks tickets and seals the"
                 " traffic, --open does neither; give one (carpark-rooms --help lists the options)\n";
    return 2;
  }
  const auto named = options.values.find("--key-file");
  const std::string keyFile = named == options.values.end() ? std::string(kDefaultKeyFile) : named->second;
  // Asking for the key never makes one: a key made in the wrong folder would be pinned by
  // games while the server uses another.
  if (options.flags.count("--print-key")) {
    std::string error;
    bool missing = false;
    const auto key = rooms::LoadKeyFile(keyFile, error, &missing);
    if (!key) {
      std::cerr << "carpark-rooms: " << error;
      if (missing) std::cerr << ": starting carpark-rooms makes it (--key-file names another file)";
      std::cerr << "\n";
      return 1;
    }
    std::cout << rooms::KeyText(key->publicKey) << std::endl;
    return 0;
  }
  std::optional<rooms::SigningKey> serverKey;
  std::optional<rooms::PublicKey> ticketKey;
  // A key made now is written only once the server listens, so a start that fails leaves none.
  bool keyIsNew = false;
  if (!open) {
    std::string error;
    serverKey = rooms::LoadKeyFile(keyFile, error, &keyIsNew);
    if (!serverKey && keyIsNew) serverKey = rooms::NewSigningKey();
    if (!serverKey) {
      std::cerr << "carpark-rooms: " << (keyIsNew ? std::string("cannot make a key") : error) << "\n";
      return 1;
    }
    const auto given = options.values.find("--ticket-key");
    if (given == options.values.end()) {
      std::cerr << "carpark-rooms: --ticket-key names the backend's room-ticket key (carpark-backend --print-room-key);"
                   " --open serves a trusted network without one (carpark-rooms --help lists the options)\n";
      return 2;
    }
    ticketKey = rooms::ReadPublicKey(given->second, error);
    if (!ticketKey) {
      std::cerr << "carpark-rooms: --ticket-key: " << error << "\n";
      return 2;
    }
  }
  // One game-master key a line; the keys are never printed.
  std::set<std::string> gameMasterKeys;
  if (auto it = options.values.find("--game-masters"); it != options.values.end()) {
    std::ifstream file(it->second);
    if (!file) {
      std::cerr << "carpark-rooms: cannot read the game-master key file " << it->second << "\n";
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
  if (keyIsNew) {
    serverKey = rooms::KeepKeyFile(keyFile, *serverKey, error);
    if (!serverKey) {
      std::cerr << "carpark-rooms: " << error << "\n";
      return 1;
    }
  }
  const rooms::ServerLimits limits;
  // A few more than the server keeps, so that one too many is seen, refused and logged.
  transport->SetPeersPerAddress(static_cast<std::size_t>(limits.connectionsPerAddress) + 8);
  transport->SetLog([](std::string_view line) { std::cerr << "carpark-rooms: " << line << "\n"; });
  // Whoever read the address may stop the server at once: the stop is caught before it is said.
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  std::cout << options.bind << ":" << transport->Port() << std::endl;
  std::cerr << "carpark-rooms: listening on " << options.bind << ":" << transport->Port() << "\n";
  if (open) {
    std::cerr << "carpark-rooms: open mode: no tickets checked and nothing sealed; a player is who it says it is"
                 " and the traffic is readable\n";
  } else {
    std::cerr << "carpark-rooms: sealed with the server key " << rooms::KeyText(serverKey->publicKey)
              << " (games pin it: RoomServers region=host:port#KEY); tickets checked\n";
  }
  // Sealing sits between the room server and the socket; the socket's own controls stay its own.
  std::unique_ptr<rooms::SecureServerTransport> sealed;
  if (!open) sealed = std::make_unique<rooms::SecureServerTransport>(*transport, *serverKey);
  rooms::ServerTransport& traffic = sealed ? static_cast<rooms::ServerTransport&>(*sealed) : *transport;

  engine::SystemClock clock;
  rooms::RoomServer server(traffic, clock, [](std::string_view line) { std::cerr << "carpark-rooms: " << line << "\n"; });
  if (ticketKey) {
    server.RequireTickets(*ticketKey, [] {
      return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    });
  }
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
