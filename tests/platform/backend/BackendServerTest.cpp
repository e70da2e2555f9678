#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <algorithm>
#include <atomic>
#include <iterator>
#include <sstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/backend/BackendCore.h"
#include "platform/backend/BackendServer.h"
#include "platform/json/Json.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/BaselineBound.h"
#include "tests/support/ChildProcess.h"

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
    // A loaded machine may take seconds to answer: the limit only ends a read nobody answers.
    timeval limit{30, 0};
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

// A process's resident memory in KiB.
long ResidentKb(const std::string& pid) {
  std::ifstream status("/proc/" + pid + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}
long ResidentKiB() { return ResidentKb("self"); }
long ResidentKb(pid_t pid) { return ResidentKb(std::to_string(pid)); }

TEST(BackendServerTest, APlayerAtTheDataLimitIsRefusedMoreAndParallelReadsOfItKeepMemoryBounded) {
  // The parallel reads wait their turns for reply room: on a loaded machine the turns come
  // slowly, and what is held here is the memory, not the time.
  backend::BackendServerOptions options;
  options.replyRoomWait = std::chrono::seconds(60);
  RunningServer server(options);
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
  std::mutex seenLock;
  std::string seen;
  for (int t = 0; t < 12; ++t) {
    readers.emplace_back([&] {
      httplib::Client reader("127.0.0.1", server.Port());
      reader.set_read_timeout(90, 0);
      for (int i = 0; i < 2; ++i) {
        const auto r = reader.Post("/Client/GetUserData", headers, json::Dump(json::Value{{"PlayFabId", player}}),
                                   "application/json");
        // The whole reply stays within what the game accepts.
        if (r && r->status == 200 && r->body.size() < (4u << 20) && r->body.size() > 3'000'000) {
          ++whole;
        } else {
          const std::lock_guard lock(seenLock);
          seen += r ? std::to_string(r->status) + " of " + std::to_string(r->body.size()) + " bytes, " : "no reply, ";
        }
      }
    });
  }
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(whole, 24) << seen;
  const long grown = ResidentKiB() - before;
  std::fprintf(stderr, "resident memory grew by %ld KiB\n", grown);
  EXPECT_LT(grown, 256 * 1024);
}

// How many replies a text of HTTP replies holds.
std::size_t Replies(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = text.find("HTTP/1.1 "); at != std::string::npos; at = text.find("HTTP/1.1 ", at + 1)) ++count;
  return count;
}

TEST(BackendServerTest, ARequestWhoseLengthIsToldTwoWaysIsRefusedAndWhatItHidesNeverRuns) {
  RunningServer server(backend::BackendServerOptions{});
  const std::string hidden = RawLogin("hidden", false);
  const std::string body = "{}";
  struct Case {
    const char* name;
    std::string head;
    int status;
  };
  const std::vector<Case> cases = {
      {"length and chunks", "Content-Length: " + std::to_string(body.size()) + "\r\nTransfer-Encoding: chunked\r\n", 400},
      {"two lengths", "Content-Length: 2\r\nContent-Length: " + std::to_string(2 + hidden.size()) + "\r\n", 400},
      {"an encoding it cannot read", "Transfer-Encoding: chunked, identity\r\n", 400},
      {"a body past the limit", "Content-Length: " + std::to_string((1 << 20) + 1) + "\r\n", 413},
  };
  for (const Case& c : cases) {
    RawConnection connection("127.0.0.1", server.Port());
    connection.Send("POST /Client/LoginWithCustomID HTTP/1.1\r\nHost: backend\r\nContent-Type: application/json\r\n" + c.head +
                    "\r\n" + body + hidden);
    bool closed = false;
    const std::string reply = connection.ReadToEnd(closed);
    EXPECT_EQ(reply.rfind("HTTP/1.1 " + std::to_string(c.status), 0), 0u) << c.name << ": " << reply;
    EXPECT_EQ(Replies(reply), 1u) << c.name << ": " << reply;
    EXPECT_TRUE(closed) << c.name;
  }
  // The hidden login never made its account: a login that must not create one finds none.
  httplib::Client client("127.0.0.1", server.Port());
  const auto probe = client.Post("/Client/LoginWithCustomID",
                                 json::Dump(json::Value{{"TitleId", "T1TLE"}, {"CustomId", "hidden"}, {"Secret", kSecret}, {"CreateAccount", false}}),
                                 "application/json");
  ASSERT_TRUE(probe);
  EXPECT_NE(probe->status, 200) << probe->body;
}

// Framing a proxy in front might read otherwise, and requests that do not parse: each is
// answered 400 and its connection closed, so the request hidden behind it never runs.
TEST(BackendServerTest, AHeadOrFramingThatMayBeReadTwoWaysIsRefusedAndTheConnectionClosed) {
  RunningServer server(backend::BackendServerOptions{});
  const std::string start = "POST /Client/LoginWithCustomID HTTP/1.1\r\nHost: backend\r\nContent-Type: application/json\r\n";
  const std::string outer = LoginBody("outer");
  std::ostringstream hex;
  hex << std::hex << outer.size();
  const std::string hexLength = hex.str();
  const std::string length = "Content-Length: " + std::to_string(outer.size()) + "\r\n\r\n";
  struct Case {
    const char* name;
    // The request up to what it hides; the hidden login follows.
    std::string text;
  };
  const std::vector<Case> cases = {
      {"a space before the colon", start + "Content-Length: 2\r\nTransfer-Encoding : chunked\r\n\r\n{}"},
      {"a folded header", start + "Content-Length: 2\r\nX-Note: a\r\n Transfer-Encoding: chunked\r\n\r\n{}"},
      {"a folded header after a tab", start + "Content-Length: 2\r\nX-Note: a\r\n\tTransfer-Encoding: chunked\r\n\r\n{}"},
      {"a line without a colon", start + "Content-Length: 2\r\nTransfer-Encoding chunked\r\n\r\n{}"},
      {"a chunk size past any number", start + "Transfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFFFFFFFFFFF\r\n{}\r\n0\r\n\r\n"},
      {"a request line that does not parse", "NOT A REQUEST\r\n\r\n"},
      // A login that would be answered 200 were its framing read the loose way.
      {"a chunk size in C's hex", start + "Transfer-Encoding: chunked\r\n\r\n0x" + hexLength + "\r\n" + outer + "\r\n0\r\n\r\n"},
      {"a chunk size with letters after it", start + "Transfer-Encoding: chunked\r\n\r\n" + hexLength + "zz\r\n" + outer + "\r\n0\r\n\r\n"},
      {"a chunk size after a space", start + "Transfer-Encoding: chunked\r\n\r\n " + hexLength + "\r\n" + outer + "\r\n0\r\n\r\n"},
      {"a chunk not followed by CRLF", start + "Transfer-Encoding: chunked\r\n\r\n" + hexLength + "\r\n" + outer + "0\r\n\r\n"},
      {"a bare CR in a header line",
       "POST /Client/LoginWithCustomID HTTP/1.1\r\nHost: x\rContent-Length: 40\r\nContent-Type: application/json\r\n" + length + outer},
      {"a NUL in a header", start + std::string("X-Note: a\0b\r\n", 13) + length + outer},
      {"no Host header", "POST /Client/LoginWithCustomID HTTP/1.1\r\nContent-Type: application/json\r\n" + length + outer},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    RawConnection connection("127.0.0.1", server.Port());
    connection.Send(c.text + RawLogin("hidden" + std::to_string(i), false));
    bool closed = false;
    const std::string reply = connection.ReadToEnd(closed);
    EXPECT_EQ(reply.rfind("HTTP/1.1 400", 0), 0u) << c.name << ": " << reply;
    EXPECT_EQ(Replies(reply), 1u) << c.name << ": " << reply;
    EXPECT_TRUE(closed) << c.name;
  }
  // No hidden login made its account.
  httplib::Client client("127.0.0.1", server.Port());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto probe = client.Post("/Client/LoginWithCustomID",
                                   json::Dump(json::Value{{"TitleId", "T1TLE"}, {"CustomId", "hidden" + std::to_string(i)},
                                                          {"Secret", kSecret}, {"CreateAccount", false}}),
                                   "application/json");
    ASSERT_TRUE(probe);
    EXPECT_NE(probe->status, 200) << cases[i].name << ": " << probe->body;
  }
  // A well-formed request is still served, folded values and all spelled as they should be, and
  // one in chunks with an extension.
  RawConnection plain("127.0.0.1", server.Port());
  plain.Send(RawLogin("plain", false));
  bool closed = false;
  EXPECT_EQ(plain.ReadToEnd(closed).rfind("HTTP/1.1 200", 0), 0u);
  const std::string body = LoginBody("chunks");
  std::ostringstream chunks;
  chunks << std::hex << 10 << ";part=1\r\n" << body.substr(0, 10) << "\r\n" << std::uppercase << body.size() - 10 << "\r\n"
         << body.substr(10) << "\r\n0\r\n\r\n";
  RawConnection chunked("127.0.0.1", server.Port());
  chunked.Send(start + "Connection: close\r\nTransfer-Encoding: chunked\r\n\r\n" + chunks.str());
  const std::string served = chunked.ReadToEnd(closed);
  EXPECT_EQ(served.rfind("HTTP/1.1 200", 0), 0u) << served;
}

TEST(BackendServerTest, ASecondServerOnAPortInUseRefusesToStartAndSaysWhy) {
  RunningServer first(backend::BackendServerOptions{});
  std::string error;
  auto core = backend::BackendCore::Open(":memory:", backend::BackendLimits{}, nullptr, error);
  ASSERT_TRUE(core);
  backend::BackendServerOptions options;
  options.port = first.Port();
  options.log = false;
  EXPECT_FALSE(backend::BackendServer::Create(*core, options, error));
  EXPECT_NE(error.find("another process already listens on that port"), std::string::npos) << error;
  EXPECT_NE(error.find("--port"), std::string::npos) << error;
}

TEST(BackendServerTest, ASecondProgramOnAPortInUseRefusesBeforeItMakesItsDataOrKey) {
  testing_files::TempFolder temp;
  testing_support::BackendProcess first((temp.Path() / "first.sqlite").string(), {}, temp.Path() / "first.err");
  ASSERT_TRUE(first.Running());
  const auto data = temp.Path() / "second.sqlite";
  testing_support::ChildProcess second({CARPARK_BACKEND_PROGRAM, "--port", std::to_string(first.Port()), "--data", data.string()},
                                       std::filesystem::path{}, temp.Path() / "second.err");
  ASSERT_TRUE(second.Started());
  EXPECT_EQ(second.Wait(std::chrono::seconds(30)), 1);
  std::ifstream in(temp.Path() / "second.err");
  const std::string said{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_NE(said.find("another process already listens on that port"), std::string::npos) << said;
  EXPECT_FALSE(std::filesystem::exists(data));
  EXPECT_FALSE(std::filesystem::exists(data.string() + ".room-key"));
}

TEST(BackendServerTest, AFullServerMakesRoomForANewAddressAndCapsAConnectionsLife) {
  backend::BackendServerOptions options;
  options.maxConnections = 8;
  options.connectionLifetime = std::chrono::milliseconds(0);
  RunningServer server(options);
  // Eight connections from one address that never send a request fill the server.
  std::vector<std::unique_ptr<RawConnection>> silent;
  for (int i = 0; i < 8; ++i) {
    silent.push_back(std::make_unique<RawConnection>("127.0.0.2", server.Port()));
    ASSERT_TRUE(silent.back()->connected);
  }
  // Another from that address is turned away; one from a new address is served, in place of
  // the oldest silent one, and its connection ends with the reply, its life being over.
  RawConnection more("127.0.0.2", server.Port());
  bool closed = false;
  for (int tries = 0; tries < 50; ++tries) {
    const std::string refused = more.ReadToEnd(closed);
    if (refused.rfind("HTTP/1.1 503", 0) == 0) break;
  }
  RawConnection newcomer("127.0.0.3", server.Port());
  newcomer.Send(RawLogin("newcomer", true));
  const std::string served = newcomer.ReadToEnd(closed);
  EXPECT_EQ(served.rfind("HTTP/1.1 200", 0), 0u) << served;
  EXPECT_NE(served.find("Connection: close"), std::string::npos) << served;
  EXPECT_TRUE(closed);
  silent.front()->ReadToEnd(closed);
  EXPECT_TRUE(closed);
}

// A resident-memory bound for many clients that ask for a large account and never read the
// reply: what waits to be sent is bounded in all, however many connections ask.
TEST(BackendServerTest, ClientsThatNeverReadALargeReplyKeepMemoryBoundedAndOthersServed) {
  testing_files::TempFolder temp;
  testing_support::BackendProcess backend((temp.Path() / "data.sqlite").string(), {}, temp.Path() / "backend.err");
  ASSERT_TRUE(backend.Running());
  httplib::Client client("127.0.0.1", backend.Port());
  client.set_read_timeout(10, 0);
  const auto login = client.Post("/Client/LoginWithCustomID", LoginBody("large"), "application/json");
  ASSERT_TRUE(login);
  const json::Value data = json::Parse(login->body).value_or(json::Value())["data"];
  const std::string ticket = data.value("SessionTicket", std::string());
  const std::string player = data.value("PlayFabId", std::string());
  const httplib::Headers headers = {{"X-Authorization", ticket}};
  for (int i = 0; i < 6; ++i) {
    const auto r = client.Post("/Client/UpdateUserData", headers,
                               json::Dump(json::Value{{"Data", {{"Key" + std::to_string(i), std::string(500'000, 'x')}}}}),
                               "application/json");
    ASSERT_TRUE(r && r->status == 200);
  }
  const std::string read = json::Dump(json::Value{{"PlayFabId", player}});
  const std::string request = "POST /Client/GetUserData HTTP/1.1\r\nHost: backend\r\nContent-Type: application/json\r\nX-Authorization: " +
                              ticket + "\r\nContent-Length: " + std::to_string(read.size()) + "\r\n\r\n" + read;

  const long before = ResidentKb(backend.Pid());
  // 16 addresses of 8 connections each, with small receive buffers, none of them reading.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 128; ++i) {
    const std::string from = "127.0.0." + std::to_string(20 + i / 8);
    slow.push_back(std::make_unique<RawConnection>(from.c_str(), backend.Port()));
    const int small = 4096;
    setsockopt(slow.back()->fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
    ASSERT_TRUE(slow.back()->connected);
    slow.back()->Send(request);
  }
  // Every one has had its answer begun (a reply, or a refusal), bounded by the read limit.
  long peak = 0;
  int begun = 0;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (begun < 128 && std::chrono::steady_clock::now() < limit) {
    std::vector<pollfd> waiting;
    for (auto& c : slow) waiting.push_back({c->fd, POLLIN, 0});
    poll(waiting.data(), waiting.size(), 20);
    begun = static_cast<int>(std::count_if(waiting.begin(), waiting.end(), [](const pollfd& p) { return p.revents != 0; }));
    peak = std::max(peak, ResidentKb(backend.Pid()));
  }
  EXPECT_EQ(begun, 128);
  // A client from an address of its own still gets the whole account.
  const auto normal = client.Post("/Client/GetUserData", headers, read, "application/json");
  ASSERT_TRUE(normal);
  EXPECT_EQ(normal->status, 200);
  EXPECT_GT(normal->body.size(), 3'000'000u);
  peak = std::max(peak, ResidentKb(backend.Pid()));
  std::fprintf(stderr, "the server's resident memory grew by %ld KiB at most\n", peak - before);
  // Held whole and unbounded, the replies took more than this. Under ASan the freed replies
  // wait in its quarantine (256 MiB) and the resident size says nothing of the server's bound.
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(peak - before, 256 * 1024);
#endif
  // Some were told the server is busy rather than held.
  std::size_t busy = 0;
  for (auto& c : slow) {
    char head[16] = {};
    if (recv(c->fd, head, sizeof(head) - 1, MSG_PEEK | MSG_DONTWAIT) > 0 && std::string(head).rfind("HTTP/1.1 503", 0) == 0) ++busy;
  }
  EXPECT_GT(busy, 0u);
}

// A large account (3 MiB of data) and a small one, and what a slow reader sends: four reads of
// the large one at once.
struct Accounts {
  std::string smallTicket, smallPlayer, slowReads;
};
void MakeLargeAndSmall(httplib::Client& client, Accounts& out) {
  std::string largeTicket, largePlayer;
  for (auto [id, ticket, player] : {std::tuple{"large", &largeTicket, &largePlayer}, std::tuple{"small", &out.smallTicket, &out.smallPlayer}}) {
    const auto login = client.Post("/Client/LoginWithCustomID", LoginBody(id), "application/json");
    ASSERT_TRUE(login && login->status == 200);
    const json::Value data = json::Parse(login->body).value_or(json::Value())["data"];
    *ticket = data.value("SessionTicket", std::string());
    *player = data.value("PlayFabId", std::string());
  }
  for (int i = 0; i < 6; ++i) {
    const auto r = client.Post("/Client/UpdateUserData", {{"X-Authorization", largeTicket}},
                               json::Dump(json::Value{{"Data", {{"Key" + std::to_string(i), std::string(500'000, 'x')}}}}),
                               "application/json");
    ASSERT_TRUE(r && r->status == 200);
  }
  const auto r = client.Post("/Client/UpdateUserData", {{"X-Authorization", out.smallTicket}},
                             json::Dump(json::Value{{"Data", {{"Money", "100"}}}}), "application/json");
  ASSERT_TRUE(r && r->status == 200);
  const std::string largeRead = json::Dump(json::Value{{"PlayFabId", largePlayer}});
  for (int i = 0; i < 4; ++i) {
    out.slowReads += "POST /Client/GetUserData HTTP/1.1\r\nHost: backend\r\nContent-Type: application/json\r\nX-Authorization: " +
                     largeTicket + "\r\nContent-Length: " + std::to_string(largeRead.size()) + "\r\n\r\n" + largeRead;
  }
}
// The small account's read: how long it took, -1 when it was not answered 200.
long long SmallRead(httplib::Client& client, const Accounts& accounts) {
  const auto start = std::chrono::steady_clock::now();
  const auto read = client.Post("/Client/GetUserData", {{"X-Authorization", accounts.smallTicket}},
                                json::Dump(json::Value{{"PlayFabId", accounts.smallPlayer}}), "application/json");
  const long long took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  return read && read->status == 200 ? took : -1;
}

// Waves of slow readers of a large account, each wave from many addresses that hold none of
// the reply room when it starts: a player's small read from an address of its own is answered
// at once all the while.
TEST(BackendServerTest, WavesOfSlowReadersOfALargeAccountLeaveASmallReadAnsweredAtOnce) {
  RunningServer server(backend::BackendServerOptions{});
  httplib::Client client("127.0.0.1", server.Port());
  client.set_read_timeout(10, 0);
  Accounts accounts;
  ASSERT_NO_FATAL_FAILURE(MakeLargeAndSmall(client, accounts));
  const std::string& request = accounts.slowReads;
  auto smallRead = [&] { return SmallRead(client, accounts); };
  testing_support::BaselineBound bound(std::chrono::milliseconds(1000), 10);
  bound.Measure(smallRead);

  // Every 2 s the last wave closes and a new one opens: 16 addresses of 16 connections, each
  // asking for the large account four times and reading none of it.
  std::vector<long long> waits;
  const auto began = std::chrono::steady_clock::now();
  std::vector<std::unique_ptr<RawConnection>> wave;
  for (int w = 0; w < 4; ++w) {
    wave.clear();
    for (int i = 0; i < 256; ++i) {
      const std::string from = "127.0." + std::to_string(3 + w % 2) + "." + std::to_string(1 + i / 16);
      wave.push_back(std::make_unique<RawConnection>(from.c_str(), server.Port()));
      const int small = 4096;
      setsockopt(wave.back()->fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
      ASSERT_TRUE(wave.back()->connected);
      wave.back()->Send(request);
    }
    // The player reads its own account a few times a second, at least once a wave however
    // slow the machine is.
    do {
      waits.push_back(bound.Held(smallRead));
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    } while (std::chrono::steady_clock::now() - began < std::chrono::seconds(2 * (w + 1)));
  }
  std::string shown;
  for (long long w : waits) shown += std::to_string(w) + " ms, ";
  std::fprintf(stderr, "%s%s\n", shown.c_str(), bound.Shown().c_str());
  ASSERT_GE(waits.size(), 4u) << shown;
  for (long long w : waits) EXPECT_FALSE(bound.Late(w)) << shown << bound.Shown();
}

// A connection table full of slow readers of a large account, every one of them busy (waiting
// for reply room or sending to a client that reads nothing), in waves from many addresses at
// their cap: a player from an address of its own still gets a place and its small read.
TEST(BackendServerTest, ATableOfBusySlowReadersMakesRoomForAPlayerFromAnAddressOfItsOwn) {
  backend::BackendServerOptions options;
  options.maxConnections = 256;
  RunningServer server(options);
  Accounts accounts;
  {
    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(10, 0);
    ASSERT_NO_FATAL_FAILURE(MakeLargeAndSmall(client, accounts));
  }
  const std::string& request = accounts.slowReads;
  // The player's read on a new connection each time.
  auto smallRead = [&] {
    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(10, 0);
    return SmallRead(client, accounts);
  };
  testing_support::BaselineBound bound(std::chrono::milliseconds(1000), 10);
  bound.Measure(smallRead);

  // Two waves, 6 s apart, of 8 addresses at their cap of 32 connections: the table is full.
  std::vector<long long> waits;
  std::vector<std::unique_ptr<RawConnection>> wave;
  for (int w = 0; w < 2; ++w) {
    wave.clear();
    const auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < 256; ++i) {
      const std::string from = "127.0." + std::to_string(5 + w) + "." + std::to_string(1 + i / 32);
      wave.push_back(std::make_unique<RawConnection>(from.c_str(), server.Port()));
      const int small = 4096;
      setsockopt(wave.back()->fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
      ASSERT_TRUE(wave.back()->connected);
      wave.back()->Send(request);
    }
    // Once the wave's requests are in, a read every half second, at least one a wave however
    // slow the machine is.
    auto next = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    do {
      while (std::chrono::steady_clock::now() < next) {
        pollfd none{-1, 0, 0};
        poll(&none, 1, 10);
      }
      waits.push_back(bound.Held(smallRead));
      next += std::chrono::milliseconds(500);
    } while (next < began + std::chrono::seconds(6));
  }
  std::string shown;
  for (long long w : waits) shown += std::to_string(w) + " ";
  std::fprintf(stderr, "small reads answered in (ms): %s; %s\n", shown.c_str(), bound.Shown().c_str());
  ASSERT_GE(waits.size(), 2u);
  for (long long w : waits) EXPECT_FALSE(bound.Late(w)) << shown << bound.Shown();
}

TEST(BackendServerTest, TheLogHoldsOneEscapedLinePerRequestAndAtMostFiftyASecond) {
  testing_files::TempFolder temp;
  const auto logFile = temp.Path() / "backend.err";
  {
    testing_support::BackendProcess backend((temp.Path() / "data.sqlite").string(), {}, logFile);
    ASSERT_TRUE(backend.Running());
    RawConnection forged("127.0.0.1", backend.Port());
    forged.Send("POST /Client/x%0aPOST%20/Client/LoginWithCustomID%20200%2010.0.0.1%1b[2J HTTP/1.1\r\nHost: b\r\n"
                "Connection: close\r\nContent-Length: 0\r\n\r\n");
    bool closed = false;
    forged.ReadToEnd(closed);
    // A path of bytes that start no character, and a request that does not parse at all.
    RawConnection broken("127.0.0.1", backend.Port());
    broken.Send("POST /Client/a%ff%c3 HTTP/1.1\r\nHost: b\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
    broken.ReadToEnd(closed);
    RawConnection garbled("127.0.0.9", backend.Port());
    garbled.Send("NOT A REQUEST\r\n\r\n");
    garbled.ReadToEnd(closed);
    // A flood of requests: most of their lines are counted, not written.
    RawConnection flood("127.0.0.1", backend.Port());
    std::string many;
    for (int i = 0; i < 300; ++i) many += "POST /Client/Nothing HTTP/1.1\r\nHost: b\r\nContent-Length: 0\r\n\r\n";
    flood.Send(many + "POST /Client/Nothing HTTP/1.1\r\nHost: b\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
    flood.ReadToEnd(closed);
    EXPECT_EQ(backend.Stop(), 0);
  }
  std::ifstream in(logFile);
  const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_NE(log.find("POST /Client/x\\x0aPOST /Client/LoginWithCustomID 200 10.0.0.1\\x1b[2J 404 127.0.0.1"), std::string::npos) << log;
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
  EXPECT_NE(log.find("POST /Client/a\\xff\\xc3 404 127.0.0.1"), std::string::npos) << log;
  EXPECT_EQ(log.find('\xff'), std::string::npos);
  EXPECT_NE(log.find(" 400 127.0.0.9"), std::string::npos) << log;
  std::istringstream lines(log);
  std::size_t requestLines = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_NE(line.rfind("POST /Client/LoginWithCustomID", 0), 0u) << line;
    requestLines += line.rfind("POST /Client/Nothing", 0) == 0 ? 1 : 0;
  }
  EXPECT_LE(requestLines, 100u);
  EXPECT_NE(log.find(" log lines left out"), std::string::npos) << log;
}

}  // namespace
