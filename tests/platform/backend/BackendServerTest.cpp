#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/BackendCore.h"
#include "platform/backend/BackendServer.h"
#include "platform/json/Json.h"

namespace {

const std::string kSecret = "0123456789abcdef0123456789abcdef";

// A server of this process on a free loopback port, serving on its own thread.
class RunningServer {
 public:
  explicit RunningServer(backend::BackendServerOptions options) {
    std::string error;
    core_ = backend::BackendCore::Open(":memory:", backend::BackendLimits{}, nullptr, error);
    options.log = false;
    if (core_) server_ = backend::BackendServer::Create(*core_, options, error);
    EXPECT_TRUE(server_) << error;
    if (!server_) return;
    thread_ = std::thread([this] { server_->Run(); });
    while (!server_->Running()) std::this_thread::yield();
  }
  ~RunningServer() {
    if (!server_) return;
    server_->Stop();
    thread_.join();
  }
  int Port() const { return server_ ? server_->Port() : 0; }
  backend::BackendCore& Core() { return *core_; }

 private:
  std::unique_ptr<backend::BackendCore> core_;
  std::unique_ptr<backend::BackendServer> server_;
  std::thread thread_;
};

// A raw TCP connection from the given loopback address, reads bounded to a few seconds.
struct RawConnection {
  RawConnection(const char* from, int port) : fd(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    timeval limit{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    connected = bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) == 0 &&
                connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof(remote)) == 0;
  }
  ~RawConnection() { close(fd); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  void Send(const std::string& text) const { ASSERT_EQ(send(fd, text.data(), text.size(), MSG_NOSIGNAL), ssize_t(text.size())); }
  // Everything until the server closes (or the read limit passes); `closed` tells which.
  std::string ReadToEnd(bool& closed) const {
    std::string got;
    char buffer[4096];
    for (;;) {
      const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
      if (n <= 0) {
        closed = n == 0 || errno == ECONNRESET;
        return got;
      }
      got.append(buffer, static_cast<std::size_t>(n));
    }
  }

  int fd;
  bool connected = false;
};

std::string LoginBody(const std::string& id) {
  return json::Dump(json::Value{{"TitleId", "T1TLE"}, {"CustomId", id}, {"Secret", kSecret}, {"CreateAccount", true}});
}

std::string RawLogin(const std::string& id, bool keepAlive) {
  const std::string body = LoginBody(id);
  return "POST /Client/LoginWithCustomID HTTP/1.1\r\nHost: backend\r\nContent-Type: application/json\r\n" +
         std::string(keepAlive ? "" : "Connection: close\r\n") + "Content-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

TEST(BackendServerTest, SlowClientsHoldNoThreadANormalRequestNeedsAndAreCutOffAtTheDeadline) {
  backend::BackendServerOptions options;
  options.maxConnectionsPerAddress = 16;
  options.requestDeadline = std::chrono::milliseconds(1500);
  RunningServer server(options);
  // 64 clients from four addresses, each stuck in the middle of its request's head.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 64; ++i) {
    const std::string from = "127.0.0." + std::to_string(2 + i / 16);
    slow.push_back(std::make_unique<RawConnection>(from.c_str(), server.Port()));
    ASSERT_TRUE(slow.back()->connected);
    slow.back()->Send("POST /Client/GetUserData HTTP/1.1\r\nHost: backend\r\n");
  }
  // Far shorter than the deadline the slow ones are given: it is answered at once, not after them.
  httplib::Client client("127.0.0.1", server.Port());
  client.set_read_timeout(1, 0);
  const auto answer = client.Post("/Client/LoginWithCustomID", LoginBody("normal"), "application/json");
  ASSERT_TRUE(answer) << httplib::to_string(answer.error());
  EXPECT_EQ(answer->status, 200);

  // A slow client is closed once its deadline passes, though it kept sending.
  slow.front()->Send("X-Trickle: 1\r\n");
  bool closed = false;
  slow.front()->ReadToEnd(closed);
  EXPECT_TRUE(closed);
}

TEST(BackendServerTest, AnAddressOverItsConnectionLimitIsTurnedAwayAndOthersAreServed) {
  backend::BackendServerOptions options;
  options.maxConnectionsPerAddress = 2;
  RunningServer server(options);
  RawConnection first("127.0.0.9", server.Port());
  RawConnection second("127.0.0.9", server.Port());
  // The two are counted once the server has read from them: each finishes one request.
  for (RawConnection* c : {&first, &second}) {
    c->Send(RawLogin(c == &first ? "a" : "b", true));
    char buffer[512];
    ASSERT_GT(recv(c->fd, buffer, sizeof(buffer), 0), 0);
  }
  RawConnection third("127.0.0.9", server.Port());
  bool closed = false;
  const std::string refused = third.ReadToEnd(closed);
  EXPECT_EQ(refused.rfind("HTTP/1.1 503", 0), 0u) << refused;
  EXPECT_NE(refused.find("ServiceUnavailable"), std::string::npos);
  EXPECT_TRUE(closed);

  RawConnection elsewhere("127.0.0.10", server.Port());
  elsewhere.Send(RawLogin("c", false));
  const std::string served = elsewhere.ReadToEnd(closed);
  EXPECT_EQ(served.rfind("HTTP/1.1 200", 0), 0u) << served;
}

TEST(BackendServerTest, AKeptAliveConnectionAnswersEachRequestAndClosesWhenIdle) {
  backend::BackendServerOptions options;
  options.idleLimit = std::chrono::milliseconds(300);
  RunningServer server(options);
  RawConnection connection("127.0.0.1", server.Port());
  // Two requests sent together: the second waits for no timer to be answered.
  connection.Send(RawLogin("one", true) + RawLogin("two", true));
  bool closed = false;
  const std::string replies = connection.ReadToEnd(closed);
  EXPECT_TRUE(closed);
  std::size_t count = 0;
  for (std::size_t at = replies.find("HTTP/1.1 200"); at != std::string::npos; at = replies.find("HTTP/1.1 200", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 2u) << replies;
}

// This process's resident memory in KiB.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

TEST(BackendServerTest, APlayerAtTheDataLimitIsRefusedMoreAndParallelReadsOfItKeepMemoryBounded) {
  RunningServer server(backend::BackendServerOptions{});
  httplib::Client client("127.0.0.1", server.Port());
  client.set_read_timeout(10, 0);
  const auto login = client.Post("/Client/LoginWithCustomID", LoginBody("big"), "application/json");
  ASSERT_TRUE(login);
  const json::Value data = json::Parse(login->body).value_or(json::Value())["data"];
  const std::string ticket = data.value("SessionTicket", std::string());
  const std::string player = data.value("PlayFabId", std::string());
  const httplib::Headers headers = {{"X-Authorization", ticket}};
  const std::string value(500'000, 'x');
  int refusedAt = 0;
  for (int i = 0; i < 8 && refusedAt == 0; ++i) {
    const auto r = client.Post("/Client/UpdateUserData", headers,
                               json::Dump(json::Value{{"Data", {{"Key" + std::to_string(i), value}}}}), "application/json");
    ASSERT_TRUE(r);
    if (r->status != 200) {
      refusedAt = i;
      EXPECT_EQ(r->status, 400);
      EXPECT_NE(r->body.find("DataLimitExceeded"), std::string::npos);
    }
  }
  EXPECT_EQ(refusedAt, 6) << "six values of 500 kB fit in a player's data, a seventh does not";

  const long before = ResidentKiB();
  std::vector<std::thread> readers;
  std::atomic<int> whole = 0;
  for (int t = 0; t < 12; ++t) {
    readers.emplace_back([&] {
      httplib::Client reader("127.0.0.1", server.Port());
      reader.set_read_timeout(10, 0);
      for (int i = 0; i < 2; ++i) {
        const auto r = reader.Post("/Client/GetUserData", headers, json::Dump(json::Value{{"PlayFabId", player}}),
                                   "application/json");
        // The whole reply stays within what the game accepts.
        if (r && r->status == 200 && r->body.size() < (4u << 20) && r->body.size() > 3'000'000) ++whole;
      }
    });
  }
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(whole, 24);
  const long grown = ResidentKiB() - before;
  std::fprintf(stderr, "resident memory grew by %ld KiB\n", grown);
  EXPECT_LT(grown, 256 * 1024);
}

}  // namespace
