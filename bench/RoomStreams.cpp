// A full room server under load over ENet on loopback: rooms of 4 players, each player
// streaming a 200-byte car state 10 times a second. The server runs on a thread of its own, on
// the wall clock, as the server program does; the players are peers of a few client hosts, each
// on a thread of its own while they stream. Each state carries the time it was sent, so every
// one that arrives gives the relay's latency. One benchmark run is a few seconds of that traffic; the counters
// give the share of states delivered, the latency's median and 99th percentile and the bytes
// each player costs. A sealed run is the server as it runs by default: every player let in with
// a room ticket and every message sealed, so each receiver gets a copy of its own.
#include <benchmark/benchmark.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/rooms/EnetTransport.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomKeys.h"
#include "platform/rooms/RoomServer.h"
#include "platform/rooms/RoomTicket.h"
#include "platform/rooms/SecureTransport.h"

namespace {

constexpr int kPlayersPerRoom = 4;
constexpr std::size_t kStateBytes = 200;
constexpr auto kTick = std::chrono::milliseconds(100);
constexpr int kMeasuredTicks = 30;

using Clock = std::chrono::steady_clock;

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Every state received: how long it took, from its send time.
struct StreamLatency final : rooms::RoomListener {
  bool measuring = false;
  std::vector<double> ms;
  long long received = 0;
  void OnStream(int, int, std::int32_t, const rooms::Bytes& data, double) override {
    if (!measuring || data.size() < sizeof(std::int64_t)) return;
    std::int64_t sent = 0;
    std::memcpy(&sent, data.data(), sizeof sent);
    ++received;
    ms.push_back(static_cast<double>(NowNs() - sent) / 1e6);
  }
};

struct ObjectCount final : rooms::RoomListener {
  long long made = 0;
  void OnInstantiated(int, int, const std::string&, const rooms::Arguments&) override { ++made; }
};

// The server program's loop on its own thread.
struct ServerThread {
  engine::SystemClock clock;
  std::unique_ptr<rooms::EnetServerTransport> transport;
  std::unique_ptr<rooms::SecureServerTransport> sealed;
  std::unique_ptr<rooms::RoomServer> server;
  rooms::SigningKey serverKey = *rooms::NewSigningKey();
  rooms::SigningKey ticketKey = *rooms::NewSigningKey();
  std::atomic<bool> stop{false};
  std::thread thread;

  // The server thread's processor time so far, in ns, read from outside it so that the loop
  // itself pays nothing for it.
  std::int64_t CpuNs() {
    clockid_t id{};
    timespec t{};
    if (pthread_getcpuclockid(thread.native_handle(), &id) != 0 || clock_gettime(id, &t) != 0) return 0;
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
  }

  bool Start(int players, int rooms, bool seal) {
    transport = rooms::EnetServerTransport::Listen("127.0.0.1", 0, static_cast<std::size_t>(players) + 16);
    if (!transport) return false;
    if (seal) sealed = std::make_unique<rooms::SecureServerTransport>(*transport, serverKey);
    server = std::make_unique<rooms::RoomServer>(sealed ? static_cast<rooms::ServerTransport&>(*sealed) : *transport, clock);
    if (seal) server->RequireTickets(ticketKey.publicKey, [] { return std::int64_t{1}; });
    // Every player of the rig comes from one address.
    transport->SetConnectRate(players, players);
    rooms::ServerLimits limits;
    limits.connections = players;
    limits.connectionsPerAddress = players;
    limits.roomsPerAddress = rooms;
    limits.lobbyJoinsPerSecond = players;
    server->SetLimits(limits);
    transport->SetWait(1);
    transport->SetPace(1);
    thread = std::thread([this] {
      while (!stop) server->Update();
    });
    return true;
  }
  ~ServerThread() {
    stop = true;
    if (thread.joinable()) thread.join();
  }
};

// The players, spread over a few client hosts with a thread each while they stream, as players
// are many machines: one thread for all of them would measure its own backlog, not the relay.
struct Rig {
  static constexpr int kHosts = 4;
  struct Group {
    std::shared_ptr<rooms::EnetClientHost> host;
    std::vector<rooms::RoomClient*> clients;
    StreamLatency latency;
    void Round() {
      host->Service();
      for (auto* c : clients) c->Pump();
    }
  };
  int rooms = 0;
  int players = 0;
  engine::SystemClock clock;
  ServerThread server;
  std::vector<std::unique_ptr<Group>> groups;
  std::vector<std::unique_ptr<rooms::ClientTransport>> transports;
  std::vector<std::unique_ptr<rooms::RoomClient>> clients;
  ObjectCount cars;

  void Round() {
    for (auto& g : groups) g->Round();
  }
  bool RunUntil(const std::function<bool()>& done, Clock::duration limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
      Round();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  bool All(const std::function<bool(const rooms::RoomClient&)>& f) const {
    return std::all_of(clients.begin(), clients.end(), [&](const auto& c) { return f(*c); });
  }
  std::uint64_t BytesSent() const {
    std::uint64_t n = 0;
    for (const auto& g : groups) n += g->host->BytesSent();
    return n;
  }
  std::uint64_t BytesReceived() const {
    std::uint64_t n = 0;
    for (const auto& g : groups) n += g->host->BytesReceived();
    return n;
  }

  bool SetUp(int roomCount, bool seal) {
    rooms = roomCount;
    players = rooms * kPlayersPerRoom;
    if (!server.Start(players, rooms, seal)) return false;
    // Whole rooms to a host.
    const int perHost = (rooms + kHosts - 1) / kHosts * kPlayersPerRoom;
    for (int h = 0; h * perHost < players; ++h) {
      groups.push_back(std::make_unique<Group>());
      groups.back()->host = rooms::EnetClientHost::Create(static_cast<std::size_t>(perHost));
      if (!groups.back()->host) return false;
    }
    std::string address = std::string("127.0.0.1:").append(std::to_string(server.transport->Port()));
    if (seal) address.append("#").append(rooms::KeyText(server.serverKey.publicKey));
    // Connections in batches spread over a second, as a crowd arrives over time: the handshakes
    // do not all time out at once, and the players' pings, once a second each, do not all fall
    // on one moment of the second, a burst that no real crowd sends.
    constexpr int kConnectBatches = 50;
    const int batch = std::max(1, players / kConnectBatches);
    for (int i = 0; i < players; ++i) {
      Group& group = *groups[static_cast<std::size_t>(i / perHost)];
      transports.push_back(seal ? std::make_unique<rooms::SecureClientTransport>(group.host->NewClient()) : group.host->NewClient());
      clients.push_back(std::make_unique<rooms::RoomClient>(*transports.back(), clock));
      group.clients.push_back(clients.back().get());
      clients.back()->AddListener(&group.latency);
      clients.back()->AddListener(&cars);
      const std::string nickname = std::string("P").append(std::to_string(i));
      const std::string id = std::string("u").append(std::to_string(i));
      clients.back()->Connect(address, nickname, id, "3.00", {},
                              seal ? rooms::IssueRoomTicket(server.ticketKey, {id, nickname, 2}) : std::string());
      if (i % batch == batch - 1) RunUntil([] { return false; }, std::chrono::milliseconds(1000 / kConnectBatches));
    }
    if (!RunUntil([&] { return All([](const rooms::RoomClient& c) { return c.IsConnectedAndReady(); }); }, std::chrono::seconds(60))) return false;
    for (int r = 0; r < rooms; ++r) clients[r * kPlayersPerRoom]->CreateRoom({kPlayersPerRoom, "", {{"rm", std::string("Room")}}, {"rm"}});
    if (!RunUntil([&] {
          for (int r = 0; r < rooms; ++r) {
            if (!clients[r * kPlayersPerRoom]->InRoom()) return false;
          }
          return true;
        }, std::chrono::seconds(60))) {
      return false;
    }
    for (int i = 0; i < players; ++i) {
      if (i % kPlayersPerRoom != 0) clients[i]->JoinRoom(clients[i - i % kPlayersPerRoom]->Room().name, "");
    }
    if (!RunUntil([&] { return All([](const rooms::RoomClient& c) { return c.InRoom(); }); }, std::chrono::seconds(60))) return false;
    // Each player's car: the server relays streams of existing objects only.
    for (auto& c : clients) c->Instantiate("Cars/Car", {});
    return RunUntil([&] { return cars.made == static_cast<long long>(players) * kPlayersPerRoom; }, std::chrono::seconds(60));
  }

  // Every host's players send a state each tick and take in what comes, each host on a thread
  // that sends what is due and takes in what arrived about once a millisecond. Players are
  // machines of their own, each on its own clock: their sends are spread over the tick, a
  // player keeping its offset from tick to tick. Aligned, every player sends at the tick's start,
  // the worst burst a server can meet, whose latency is mostly the burst's own queue.
  void Stream(int ticks, bool aligned) {
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    const int hosts = static_cast<int>(groups.size());
    for (int h = 0; h < hosts; ++h) {
      threads.emplace_back([&group = *groups[static_cast<std::size_t>(h)], start, ticks, h, hosts, aligned] {
        rooms::Bytes carState(kStateBytes, 7);
        group.latency.measuring = true;
        const auto n = static_cast<std::int64_t>(group.clients.size());
        // The hosts' players interleave: player k of host h sends at (k * hosts + h) / (n * hosts) of the tick.
        const auto due = [&](std::int64_t slot) {
          const std::int64_t tick = slot / n;
          const std::int64_t k = slot % n;
          const std::chrono::nanoseconds tickNs = kTick;
          return start + tickNs * tick + (aligned ? std::chrono::nanoseconds(0) : tickNs * (k * hosts + h) / (n * hosts));
        };
        const std::int64_t slots = n * ticks;
        std::int64_t slot = 0;
        while (slot < slots) {
          const auto now = Clock::now();
          while (slot < slots && due(slot) <= now) {
            auto* c = group.clients[static_cast<std::size_t>(slot % n)];
            const std::int64_t sentAt = NowNs();
            std::memcpy(carState.data(), &sentAt, sizeof sentAt);
            c->SendStream(c->LocalActor() * rooms::kViewsPerActor + 1, carState);
            ++slot;
          }
          group.Round();
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The last tick's states are given time to land.
        const auto settle = Clock::now() + std::chrono::milliseconds(300);
        while (Clock::now() < settle) group.Round();
        group.latency.measuring = false;
      });
    }
    for (auto& t : threads) t.join();
  }
};

double Percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  const auto at = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(at), v.end());
  return v[at];
}

// Rooms of 4 streaming at 10 Hz; the arguments are the number of rooms, whether every player
// sends at the same moment of the tick, and whether the traffic is sealed.
void BM_RoomStreams(benchmark::State& state) {
  Rig rig;
  if (!rig.SetUp(static_cast<int>(state.range(0)), state.range(2) != 0)) {
    state.SkipWithError("the rooms could not be set up on loopback");
    return;
  }
  long long sent = 0;
  for (auto _ : state) {
    const std::int64_t serverCpu0 = rig.server.CpuNs();
    const auto start = Clock::now();
    const std::uint64_t up0 = rig.BytesSent();
    const std::uint64_t down0 = rig.BytesReceived();
    rig.Stream(kMeasuredTicks, state.range(1) != 0);
    sent += static_cast<long long>(rig.players) * kMeasuredTicks;
    // How busy the server's one core was, and its time for each state it took in: the second
    // holds on a machine that is busy with other work, where the latency does not.
    const auto serverNs = static_cast<double>(rig.server.CpuNs() - serverCpu0);
    state.counters["server_core_pct"] =
        100.0 * serverNs / static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
    state.counters["server_us_per_state"] = serverNs / 1000.0 / (static_cast<double>(rig.players) * kMeasuredTicks);
    const double seconds = std::chrono::duration<double>(kTick * kMeasuredTicks).count();
    state.counters["up_bytes_per_s_per_player"] = static_cast<double>(rig.BytesSent() - up0) / seconds / rig.players;
    state.counters["down_bytes_per_s_per_player"] = static_cast<double>(rig.BytesReceived() - down0) / seconds / rig.players;
  }
  long long received = 0;
  std::vector<double> ms;
  for (const auto& g : rig.groups) {
    received += g->latency.received;
    ms.insert(ms.end(), g->latency.ms.begin(), g->latency.ms.end());
  }
  // Each state should reach the sender's three room mates.
  const double expected = static_cast<double>(sent) * (kPlayersPerRoom - 1);
  state.counters["delivered_pct"] = 100.0 * static_cast<double>(received) / expected;
  state.counters["p50_ms"] = Percentile(ms, 0.50);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  state.counters["players"] = rig.players;
}
BENCHMARK(BM_RoomStreams)
    ->ArgNames({"rooms", "aligned", "sealed"})
    ->Args({100, 0, 0})
    ->Args({500, 0, 0})
    ->Args({1000, 0, 0})
    ->Args({1000, 1, 0})
    ->Args({100, 0, 1})
    ->Args({500, 0, 1})
    ->Args({1000, 0, 1})
    ->Args({1000, 1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
