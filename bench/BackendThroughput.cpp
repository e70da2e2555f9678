// Requests per second through carpark-backend programs on loopback: small reads, updates and
// logins, on SQLite (one process) and on PostgreSQL (one process, and four sharing one
// database). Clients keep their connections alive; each logs in from an address of its own, as
// players do, so the per-address limits do not throttle the load. Enough clients that four
// processes each have three times as many requests waiting as they take at once.
//
// On PostgreSQL the second argument, when not 0, gives each program that many cores of its
// own (the first ones) and the clients the cores after all four programs' share, as programs
// on machines of their own would have; at 0 everything shares every core.
#include <arpa/inet.h>
#include <sched.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/json/Json.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/PostgresCluster.h"

namespace {

constexpr int kClients = 96;
constexpr int kMostProcesses = 4;
const std::string kSecret = "0123456789abcdef0123456789abcdef";

// A kept-alive HTTP/1.1 connection from one loopback address.
class Connection {
 public:
  Connection(std::string from, int port) : from_(std::move(from)), port_(port) {}
  ~Connection() { Close(); }

  // The status of one POST, its body in `reply`; 0 when the exchange failed.
  int Post(const std::string& op, const std::string& ticket, const std::string& body, std::string& reply) {
    if (fd_ < 0 && !Open()) return 0;
    std::string request = "POST /Client/" + op + " HTTP/1.1\r\nHost: backend\r\nContent-Type: application/json\r\n";
    if (!ticket.empty()) request += "X-Authorization: " + ticket + "\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    if (send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return Fail();
    std::string got;
    std::size_t head = std::string::npos;
    char buffer[8192];
    while ((head = got.find("\r\n\r\n")) == std::string::npos) {
      const ssize_t n = recv(fd_, buffer, sizeof(buffer), 0);
      if (n <= 0) return Fail();
      got.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t at = got.find("Content-Length: ");
    const std::size_t length = at == std::string::npos ? 0 : std::stoul(got.substr(at + 16));
    while (got.size() < head + 4 + length) {
      const ssize_t n = recv(fd_, buffer, sizeof(buffer), 0);
      if (n <= 0) return Fail();
      got.append(buffer, static_cast<std::size_t>(n));
    }
    reply = got.substr(head + 4, length);
    if (got.find("Connection: close") < head) Close();
    return std::atoi(got.c_str() + 9);
  }

  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  bool Open() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from_.c_str(), &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(port_));
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    const int on = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    timeval limit{10, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    if (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
        connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof(remote)) != 0) {
      Close();
      return false;
    }
    return true;
  }
  int Fail() {
    Close();
    return 0;
  }

  std::string from_;
  int port_;
  int fd_ = -1;
};

std::string Address(int a, int b) { return "127.1." + std::to_string(a) + "." + std::to_string(b); }

std::string LoginBody(const std::string& id) {
  return json::Dump(json::Value{{"TitleId", "BENCH"}, {"CustomId", id}, {"Secret", kSecret}, {"CreateAccount", true}});
}

enum class Op { Read, Update, Login };

// Backend programs on one store, and a player per client logged in through them.
cpu_set_t Cores(int first, int count) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int core = first; core < first + count; ++core) CPU_SET(core, &set);
  return set;
}

// Every thread of a process so far; the threads it starts later inherit the set.
bool Pin(pid_t pid, const cpu_set_t& set) {
  std::error_code ec;
  bool all = true;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    all = sched_setaffinity(std::atoi(task.path().filename().c_str()), sizeof(set), &set) == 0 && all;
  }
  return all && !ec;
}

struct Service {
  testing_files::TempFolder folder;
  std::vector<std::unique_ptr<testing_support::BackendProcess>> processes;
  std::vector<std::string> tickets;
  std::vector<std::string> players;
  int round = 0;
  bool pinClients = false;
  cpu_set_t clientCores{};

  bool Start(const std::string& data, int count, int coresEach) {
    for (int i = 0; i < count; ++i) {
      processes.push_back(std::make_unique<testing_support::BackendProcess>(
          data, std::vector<std::string>{}, folder.Path() / ("backend-" + std::to_string(i) + ".log")));
      if (!processes.back()->Running()) return false;
      if (coresEach > 0 && !Pin(processes.back()->Pid(), Cores(i * coresEach, coresEach))) return false;
    }
    if (coresEach > 0) {
      const int first = kMostProcesses * coresEach;
      pinClients = true;
      clientCores = Cores(first, static_cast<int>(std::thread::hardware_concurrency()) - first);
    }
    for (int c = 0; c < kClients; ++c) {
      Connection connection(Address(0, c + 1), Port(c));
      std::string reply;
      if (connection.Post("LoginWithCustomID", "", LoginBody("player-" + std::to_string(c)), reply) != 200) return false;
      const json::Value data = json::Parse(reply).value_or(json::Value())["data"];
      tickets.push_back(data.value("SessionTicket", std::string()));
      players.push_back(data.value("PlayFabId", std::string()));
    }
    return true;
  }
  int Port(int client) const { return processes[static_cast<std::size_t>(client) % processes.size()]->Port(); }

  // Runs `perClient` requests on every client at once; how many were answered 200.
  long Batch(Op op, int perClient) {
    ++round;
    std::atomic<long> done = 0;
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
      threads.emplace_back([&, c] {
        if (pinClients) sched_setaffinity(0, sizeof(clientCores), &clientCores);
        Connection connection(Address(0, c + 1), Port(c));
        std::string reply;
        for (int i = 0; i < perClient; ++i) {
          int status = 0;
          if (op == Op::Read) {
            status = connection.Post("GetUserData", tickets[c], json::Dump(json::Value{{"PlayFabId", players[c]}}), reply);
          } else if (op == Op::Update) {
            status = connection.Post("UpdateUserData", tickets[c],
                                     json::Dump(json::Value{{"Data", {{"Money", std::to_string(i)}}}}), reply);
          } else {
            // A login from a fresh address each time, on a new connection, as players arrive.
            Connection fresh(Address(1 + (round * kClients + c) % 250, 1 + i % 250), Port(c + i));
            status = fresh.Post("LoginWithCustomID", "", LoginBody("player-" + std::to_string(c)), reply);
          }
          if (status == 200) ++done;
        }
      });
    }
    for (std::thread& t : threads) t.join();
    return done;
  }
};

void Measure(benchmark::State& state, const std::string& data, int processes, int coresEach, Op op, int perClient) {
  Service service;
  if (!service.Start(data, processes, coresEach)) {
    state.SkipWithError("the backend programs did not start or log in");
    return;
  }
  // One warm-up round: first connections, first pages of the store.
  service.Batch(op, perClient / 4 + 1);
  long answered = 0;
  long asked = 0;
  for (auto _ : state) {
    answered += service.Batch(op, perClient);
    asked += static_cast<long>(kClients) * perClient;
  }
  if (answered != asked) state.SkipWithError("some requests were not answered 200");
  state.SetItemsProcessed(answered);
}

void Sqlite(benchmark::State& state, Op op, int perClient) {
  testing_files::TempFolder folder;
  Measure(state, (folder.Path() / "backend.sqlite").string(), 1, 0, op, perClient);
}

void Postgres(benchmark::State& state, Op op, int perClient) {
  testing_support::PostgresCluster& cluster = testing_support::PostgresCluster::Shared();
  if (!cluster.Running()) {
    state.SkipWithError(cluster.Why().c_str());
    return;
  }
  const int coresEach = static_cast<int>(state.range(1));
  if (coresEach > 0 && static_cast<int>(std::thread::hardware_concurrency()) < (kMostProcesses + 1) * coresEach) {
    state.SkipWithError("too few cores to give each program its own");
    return;
  }
  Measure(state, cluster.NewDatabase(), static_cast<int>(state.range(0)), coresEach, op, perClient);
}

void BM_SqliteReads(benchmark::State& state) { Sqlite(state, Op::Read, 300); }
void BM_SqliteUpdates(benchmark::State& state) { Sqlite(state, Op::Update, 60); }
void BM_SqliteLogins(benchmark::State& state) { Sqlite(state, Op::Login, 10); }
void BM_PostgresReads(benchmark::State& state) { Postgres(state, Op::Read, 300); }
void BM_PostgresUpdates(benchmark::State& state) { Postgres(state, Op::Update, 60); }
void BM_PostgresLogins(benchmark::State& state) { Postgres(state, Op::Login, 10); }

BENCHMARK(BM_SqliteReads)->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteUpdates)->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteLogins)->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);
// {processes, cores of its own for each}
void PostgresArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"processes", "cores"});
  for (const int cores : {0, 2}) {
    for (const int processes : {1, kMostProcesses}) b->Args({processes, cores});
  }
  b->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_PostgresReads)->Apply(PostgresArgs);
BENCHMARK(BM_PostgresUpdates)->Apply(PostgresArgs);
BENCHMARK(BM_PostgresLogins)->Apply(PostgresArgs);

}  // namespace
