// A full room server under load over ENet on loopback: 100 rooms of 4 players, each player
// streaming a 200-byte car state 10 times a second, all 400 players on one client host.
// One iteration is a tenth of a second of that traffic; the counters give the CPU time and
// the bytes each player costs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/rooms/EnetTransport.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomServer.h"

namespace {

constexpr int kRooms = 100;
constexpr int kPlayersPerRoom = 4;
constexpr int kPlayers = kRooms * kPlayersPerRoom;
constexpr std::size_t kStateBytes = 200;
constexpr double kTick = 0.1;

struct StreamCount final : rooms::RoomListener {
  long long received = 0;
  void OnStream(int, int, std::int32_t, const rooms::Bytes&, double) override { ++received; }
};

struct ObjectCount final : rooms::RoomListener {
  long long made = 0;
  void OnInstantiated(int, int, const std::string&, const rooms::Arguments&) override { ++made; }
};

struct Rig {
  engine::FakeClock clock;
  std::unique_ptr<rooms::EnetServerTransport> serverTransport;
  std::unique_ptr<rooms::RoomServer> server;
  std::shared_ptr<rooms::EnetClientHost> host;
  std::vector<std::unique_ptr<rooms::ClientTransport>> transports;
  std::vector<std::unique_ptr<rooms::RoomClient>> clients;
  StreamCount streams;
  ObjectCount cars;

  void Round(double step) {
    clock.Advance(step);
    server->Update();
    host->Service();
    for (auto& c : clients) c->Pump();
  }
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 20000; ++i) {
      Round(1.0 / 60.0);
      if (done()) return true;
    }
    return false;
  }
  bool All(const std::function<bool(const rooms::RoomClient&)>& f) const {
    for (const auto& c : clients) {
      if (!f(*c)) return false;
    }
    return true;
  }

  bool SetUp() {
    serverTransport = rooms::EnetServerTransport::Listen("127.0.0.1", 0, kPlayers + 16);
    host = rooms::EnetClientHost::Create(kPlayers);
    if (!serverTransport || !host) return false;
    server = std::make_unique<rooms::RoomServer>(*serverTransport, clock);
    // Every player of the rig comes from one address.
    rooms::ServerLimits limits;
    limits.connectionsPerAddress = kPlayers;
    limits.roomsPerAddress = kRooms;
    server->SetLimits(limits);
    const std::string address = std::string("127.0.0.1:").append(std::to_string(serverTransport->Port()));
    for (int i = 0; i < kPlayers; ++i) {
      transports.push_back(host->NewClient());
      clients.push_back(std::make_unique<rooms::RoomClient>(*transports.back(), clock));
      clients.back()->AddListener(&streams);
      clients.back()->AddListener(&cars);
      clients.back()->Connect(address, std::string("P").append(std::to_string(i)), std::string("u").append(std::to_string(i)), "3.00");
    }
    if (!RunUntil([&] { return All([](const rooms::RoomClient& c) { return c.IsConnectedAndReady(); }); })) return false;
    for (int r = 0; r < kRooms; ++r) clients[r * kPlayersPerRoom]->CreateRoom({kPlayersPerRoom, "", {{"rm", std::string("Room")}}, {"rm"}});
    if (!RunUntil([&] {
          for (int r = 0; r < kRooms; ++r) {
            if (!clients[r * kPlayersPerRoom]->InRoom()) return false;
          }
          return true;
        })) {
      return false;
    }
    for (int i = 0; i < kPlayers; ++i) {
      if (i % kPlayersPerRoom != 0) clients[i]->JoinRoom(clients[i - i % kPlayersPerRoom]->Room().name, "");
    }
    if (!RunUntil([&] { return All([](const rooms::RoomClient& c) { return c.InRoom(); }); })) return false;
    // Each player's car: the server relays streams of existing objects only.
    for (auto& c : clients) c->Instantiate("Cars/Car", {});
    return RunUntil([&] { return cars.made == static_cast<long long>(kPlayers) * kPlayersPerRoom; });
  }
};

void BM_HundredRoomsStreaming(benchmark::State& state) {
  Rig rig;
  if (!rig.SetUp()) {
    state.SkipWithError("the rooms could not be set up on loopback");
    return;
  }
  rooms::Bytes carState(kStateBytes);
  for (std::size_t i = 0; i < carState.size(); ++i) carState[i] = static_cast<std::uint8_t>(std::rand());
  rig.Round(kTick);
  const std::uint64_t sent0 = rig.host->BytesSent();
  const std::uint64_t received0 = rig.host->BytesReceived();
  const long long streams0 = rig.streams.received;
  for (auto _ : state) {
    for (auto& c : rig.clients) c->SendStream(c->LocalActor() * 1000 + 1, carState);
    rig.Round(kTick);
  }
  const double seconds = static_cast<double>(state.iterations()) * kTick;
  const double perPlayer = seconds * kPlayers;
  state.counters["up_bytes_per_s_per_player"] = static_cast<double>(rig.host->BytesSent() - sent0) / perPlayer;
  state.counters["down_bytes_per_s_per_player"] = static_cast<double>(rig.host->BytesReceived() - received0) / perPlayer;
  // Each player should see its three room mates 10 times a second: 30.
  state.counters["states_per_s_per_player"] = static_cast<double>(rig.streams.received - streams0) / perPlayer;
  // The CPU time of a tick shared out among the players.
  state.counters["cpu_per_player_tick"] =
      benchmark::Counter(kPlayers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HundredRoomsStreaming)->Unit(benchmark::kMillisecond);

}  // namespace
