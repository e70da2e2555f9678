// carpark-rooms: the room service over ENet (UDP). Prints its address first, logs rooms and
// refusals to standard error and stops cleanly on SIGINT or SIGTERM.
#include <signal.h>

#include <charconv>
#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/rooms/EnetTransport.h"
#include "platform/rooms/RoomServer.h"

namespace {

struct Options {
  std::string bind = "127.0.0.1";
  int port = 7420;
};

constexpr const char* kUsage = "usage: carpark-rooms [--bind ADDRESS] [--port N]\n";

volatile std::sig_atomic_t stopRequested = 0;

void OnStop(int) { stopRequested = 1; }

bool Parse(const std::vector<std::string>& args, Options& out, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      error.clear();
      return false;
    }
    if (a != "--bind" && a != "--port") {
      error = "unknown argument " + a;
      return false;
    }
    if (i + 1 >= args.size()) {
      error = a + " needs a value";
      return false;
    }
    const std::string& v = args[++i];
    if (a == "--bind") {
      out.bind = v;
      continue;
    }
    int port = -1;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), port);
    if (ec != std::errc() || end != v.data() + v.size() || port < 0 || port > 65535) {
      error = "--port needs a number from 0 to 65535";
      return false;
    }
    out.port = port;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string error = "x";
  if (!Parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    if (error.empty()) {
      std::cout << kUsage;
      return 0;
    }
    std::cerr << error << "\n" << kUsage;
    return 2;
  }
  auto transport = rooms::EnetServerTransport::Listen(options.bind, options.port, rooms::RoomLimits::kConnections);
  if (!transport) {
    std::cerr << "carpark-rooms: cannot listen on " << options.bind << ":" << options.port << "\n";
    return 1;
  }
  std::cout << options.bind << ":" << transport->Port() << std::endl;
  std::cerr << "carpark-rooms: listening on " << options.bind << ":" << transport->Port() << "\n";

  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  engine::SystemClock clock;
  rooms::RoomServer server(*transport, clock, [](std::string_view line) { std::cerr << "carpark-rooms: " << line << "\n"; });
  // The wait of each poll paces the loop; traffic wakes it at once.
  transport->SetWait(5);
  while (!stopRequested) server.Update();
  std::cerr << "carpark-rooms: stopped\n";
  return 0;
}
