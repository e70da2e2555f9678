// Room clients, then two games, meet on the room server program through a poor network: a UDP
// relay in the test between them and the server drops a tenth of the datagrams each way and
// delays the rest by 100 +- 20 ms. They still find the room, meet, chat and see each other's
// car move; and what the relay carries is sealed: no password, chat line or record in it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/rooms/EnetTransport.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomKeys.h"
#include "platform/rooms/SecureTransport.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/LoopbackUdp.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RoomGames.h"
#include "tests/support/RoomTestPeer.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Clients talk to the relay's front socket; each gets a socket of its own toward the server,
// so the server sees one address per client. Every datagram either way is dropped with the
// loss rate or sent on after its delay.
class LossyRelay {
 public:
  LossyRelay(int serverPort, double loss, std::chrono::milliseconds delay, std::chrono::milliseconds jitter)
      : loss_(loss), delay_(delay), jitter_(jitter), rng_(29) {
    front_ = testing_support::LoopbackUdpSocket();
    server_.sin_family = AF_INET;
    server_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    server_.sin_port = htons(static_cast<std::uint16_t>(serverPort));
  }
  ~LossyRelay() {
    if (front_ >= 0) ::close(front_);
    for (auto& [key, link] : links_) ::close(link.back);
  }
  bool Ok() const { return front_ >= 0; }
  int Port() const { return testing_support::PortOf(front_); }
  long long dropped = 0;
  long long passed = 0;
  // Every datagram that came through, either way.
  std::vector<std::uint8_t> carried;
  bool Carried(const std::string& text) const {
    return std::search(carried.begin(), carried.end(), text.begin(), text.end()) != carried.end();
  }

  void Service() {
    std::uint8_t buffer[65536];
    sockaddr_in from{};
    socklen_t n = sizeof from;
    for (ssize_t got; (got = ::recvfrom(front_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &n)) > 0; n = sizeof from) {
      Link& link = LinkOf(from);
      Schedule(link.back, server_, buffer, static_cast<std::size_t>(got));
    }
    for (auto& [key, link] : links_) {
      for (ssize_t got; (got = ::recv(link.back, buffer, sizeof buffer, 0)) > 0;) {
        Schedule(front_, link.client, buffer, static_cast<std::size_t>(got));
      }
    }
    const auto now = Clock::now();
    // Delays differ, so the queue is searched rather than popped in order.
    for (auto it = queue_.begin(); it != queue_.end();) {
      if (it->due > now) {
        ++it;
        continue;
      }
      ::sendto(it->fd, it->data.data(), it->data.size(), 0, reinterpret_cast<const sockaddr*>(&it->to), sizeof it->to);
      it = queue_.erase(it);
    }
  }

 private:
  struct Link {
    sockaddr_in client{};
    int back = -1;
  };
  struct Datagram {
    Clock::time_point due;
    int fd;
    sockaddr_in to;
    std::vector<std::uint8_t> data;
  };

  Link& LinkOf(const sockaddr_in& from) {
    const std::uint64_t key = (static_cast<std::uint64_t>(from.sin_addr.s_addr) << 16) | from.sin_port;
    auto it = links_.find(key);
    if (it != links_.end()) return it->second;
    Link& link = links_[key];
    link.client = from;
    link.back = testing_support::LoopbackUdpSocket();
    return link;
  }
  void Schedule(int fd, const sockaddr_in& to, const std::uint8_t* data, std::size_t size) {
    carried.insert(carried.end(), data, data + size);
    if (std::uniform_real_distribution<double>(0, 1)(rng_) < loss_) {
      ++dropped;
      return;
    }
    ++passed;
    const auto spread = std::uniform_int_distribution<long>(-jitter_.count(), jitter_.count())(rng_);
    queue_.push_back({Clock::now() + delay_ + std::chrono::milliseconds(spread), fd, to, {data, data + size}});
  }

  double loss_;
  std::chrono::milliseconds delay_;
  std::chrono::milliseconds jitter_;
  std::mt19937 rng_;
  int front_ = -1;
  sockaddr_in server_{};
  std::map<std::uint64_t, Link> links_;
  std::deque<Datagram> queue_;
};

struct Client {
  engine::SystemClock clock;
  rooms::SecureClientTransport transport{std::make_unique<rooms::EnetClientTransport>()};
  rooms::RoomClient client{transport, clock};
  testing_rooms::RecordingListener events;
  // The x of every car state received, by sender.
  struct Positions final : rooms::RoomListener {
    std::map<int, std::vector<float>> x;
    void OnStream(int sender, int, std::int32_t, const rooms::Bytes& data, double) override {
      float v = 0;
      if (data.size() >= sizeof v) std::memcpy(&v, data.data(), sizeof v);
      x[sender].push_back(v);
    }
  } positions;
  Client() {
    client.AddListener(&events);
    client.AddListener(&positions);
  }
};

TEST(LossyRelayTest, TwoClientsMeetChatAndSeeEachOthersCarsMoveThroughAPoorNetwork) {
  testing_files::TempFolder temp;
  testing_support::RoomGames games(temp.Path(), CARPARK_BINARY, CARPARK_ROOMS_PROGRAM);
  ASSERT_TRUE(games.StartServer()) << games.Tail();
  ChildProcess& server = games.Server();
  LossyRelay relay(std::stoi(games.ServerPort()), 0.10, 100ms, 20ms);
  ASSERT_TRUE(relay.Ok());
  const std::string through = "127.0.0.1:" + std::to_string(relay.Port()) + "#" + games.ServerKey();
  const auto log = [&] { return games.Tail(); };

  Client ada, bo, eve;
  ada.client.Connect(through, "Ada", "id-Ada", "3.00", {}, games.Ticket("id-Ada", "Ada"));
  bo.client.Connect(through, "Bo", "id-Bo", "3.00", {}, games.Ticket("id-Bo", "Bo"));
  // One that pins another key takes the relay for the server it meant: it never gets in.
  eve.client.Connect("127.0.0.1:" + std::to_string(relay.Port()) + "#" + rooms::KeyText(rooms::NewSigningKey()->publicKey), "Eve",
                     "id-Eve", "3.00", {}, games.Ticket("id-Eve", "Eve"));
  const auto pump = [&](const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
      relay.Service();
      ada.client.Pump();
      bo.client.Pump();
      eve.client.Pump();
      if (done()) return true;
      ::poll(nullptr, 0, 1);
    }
    return false;
  };
  ASSERT_TRUE(pump([&] { return ada.client.IsConnectedAndReady() && bo.client.IsConnectedAndReady(); }, testing_support::kProgramWait)) << log();
  ASSERT_TRUE(pump([&] { return eve.events.Has("disconnected ExceptionOnConnect"); }, testing_support::kProgramWait)) << log();

  ada.client.CreateRoom({4, "sesame-open-42", {{"rm", std::string("Ada Room")}}, {"rm", "pw"}});
  bo.client.JoinLobby();
  ASSERT_TRUE(pump([&] {
    if (!ada.client.InRoom()) return false;
    for (const auto& r : bo.events.lastList) {
      if (r.name == ada.client.Room().name) return true;
    }
    return false;
  }, testing_support::kProgramWait)) << log();
  bo.client.JoinRoom(ada.client.Room().name, "sesame-open-42");
  ASSERT_TRUE(pump([&] { return bo.client.InRoom() && ada.events.Has("entered 2"); }, testing_support::kProgramWait)) << log();

  // Chat as the game sends it: sender, line, colour, to everyone; and a published car record.
  bo.client.Call(998, "SendChat", rooms::CallTarget::All, {std::int32_t{2}, std::string("hello through the relay"), std::string("0")});
  bo.client.SetLocalPlayerProperties({{"pd", std::string(R"({"PlayerName":"Bo","VehicleName":"ALVESSA_PICO_2012"})")}});
  ASSERT_TRUE(pump([&] { return ada.events.Has("call 998 SendChat from 2"); }, testing_support::kProgramWait)) << log();

  // Both cars drive along x; each game sees the other's go forward.
  ada.client.Instantiate("VehiclesPhoton/Car", {});
  bo.client.Instantiate("VehiclesPhoton/Car", {});
  ASSERT_TRUE(pump([&] { return ada.events.Has("object 2001 VehiclesPhoton/Car of 2") && bo.events.Has("object 1001 VehiclesPhoton/Car of 1"); }, testing_support::kProgramWait))
      << log();
  float x = 0;
  auto nextSend = Clock::now();
  ASSERT_TRUE(pump([&] {
    if (Clock::now() >= nextSend) {
      nextSend += 100ms;
      x += 1.0f;
      rooms::Bytes state(200, 0);
      std::memcpy(state.data(), &x, sizeof x);
      ada.client.SendStream(1001, state);
      bo.client.SendStream(2001, state);
    }
    return ada.positions.x[2].size() >= 20 && bo.positions.x[1].size() >= 20;
  }, testing_support::kProgramWait)) << log();
  for (const auto& xs : {ada.positions.x[2], bo.positions.x[1]}) {
    // Streams are sequenced: what arrives never goes back.
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
    EXPECT_GT(xs.back() - xs.front(), 10.0f);
  }
  EXPECT_GT(relay.dropped, 0);
  EXPECT_TRUE(ada.client.IsConnectedAndReady() && bo.client.IsConnectedAndReady());
  // Nothing that crossed the network reads as what the players said or did.
  for (const char* text : {"sesame-open-42", "hello through the relay", "PlayerName", "ALVESSA_PICO_2012", "Ada Room", "VehiclesPhoton"}) {
    EXPECT_FALSE(relay.Carried(text)) << text;
  }
  EXPECT_EQ(server.Stop(30s), 0) << log();
}


// In the match each game in turn drives off and stops while the other stands and waits; a
// wait prints the driving status every game second, with the other car's distance.
constexpr const char* kHostScript = R"(until 300 ACCEPT
press ACCEPT
until 300 NETWORK STATUS = CONNECTED
press MultiplayerButton
until 300 CreateButton
press CreateButton
until 300 StartGameButton
until 300 Bruno: hello from Bruno
press StartGameButton
until 300 UIPhotonGamePlay(Clone)
press ChatButton
type ChatInputField Ada is in
press SendButton
until 300 Bruno: Bruno drives
wait 10
until 300 Bruno: Bruno stopped
type ChatInputField Ada drives
press SendButton
press SafetyBeltButton
press StartEngineButton
set GearScrollbar 0
wait 1
hold GasGradualButton 4
hold BrakeButton 3
type ChatInputField Ada stopped
press SendButton
until 300 Bruno: Bruno has seen
quit
)";

constexpr const char* kGuestScript = R"(until 300 ACCEPT
press ACCEPT
until 300 NETWORK STATUS = CONNECTED
press MultiplayerButton
until 300 Ada Room
press Ada Room
press JoinRoomButton
until 300 ReadyButton
press ReadyButton
type ChatInputField hello from Bruno
press SendButton
until 300 Bruno: hello from Bruno
until 300 UIPhotonGamePlay(Clone)
press ChatButton
until 300 Ada: Ada is in
type ChatInputField Bruno drives
press SendButton
press SafetyBeltButton
press StartEngineButton
set GearScrollbar 0
wait 1
hold GasGradualButton 4
hold BrakeButton 3
type ChatInputField Bruno stopped
press SendButton
until 300 Ada: Ada drives
wait 10
until 300 Ada: Ada stopped
type ChatInputField Bruno has seen
press SendButton
until 300 Bruno: Bruno has seen
quit
)";

// The distances of the status lines that name that marker, in order.
std::vector<long> Distances(const std::string& output, const std::string& marker) {
  std::vector<long> out;
  std::istringstream in(output);
  const std::string head = "  " + marker + ": ";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(head, 0) != 0 || line.find(" m, ") == std::string::npos) continue;
    out.push_back(std::stol(line.substr(head.size())));
  }
  return out;
}

TEST(LossyRelayTest, TwoGamesMeetChatAndSeeEachOthersCarsMoveThroughAPoorNetwork) {
  testing_files::TempFolder temp;
  testing_support::RoomGames games(temp.Path(), CARPARK_BINARY, CARPARK_ROOMS_PROGRAM);
  const auto tail = [&] { return games.Tail(); };
  ASSERT_TRUE(games.StartServer()) << tail();
  LossyRelay relay(std::stoi(games.ServerPort()), 0.10, 100ms, 20ms);
  ASSERT_TRUE(relay.Ok());
  // The games reach the server through the relay only.
  games.AddGame("a", "Ada", kHostScript, std::to_string(relay.Port()));
  games.AddGame("b", "Bruno", kGuestScript, std::to_string(relay.Port()));
  auto gameA = games.Start("a");
  auto gameB = games.Start("b");
  ASSERT_TRUE(gameA->Started() && gameB->Started());
  // The relay runs here while the games play; a script that hangs ends itself at its `until`.
  const auto statuses = games.WaitForAll({gameA.get(), gameB.get()}, 600s, [&] { relay.Service(); });
  EXPECT_EQ(statuses[0], 0) << tail();
  EXPECT_EQ(statuses[1], 0) << tail();
  EXPECT_GT(relay.dropped, 0);
  // The games' chat lines and their published records crossed sealed.
  for (const char* text : {"hello from Bruno", "Bruno has seen", "PlayerName"}) EXPECT_FALSE(relay.Carried(text)) << text;

  // Each car as the other game saw it while it drove and the watcher stood: it moved by more
  // than a few metres.
  const std::string outA = games.Read("a.out");
  const std::string outB = games.Read("b.out");
  const auto between = [](const std::string& text, const std::string& from, const std::string& to) {
    const std::size_t begin = text.find(from);
    if (begin == std::string::npos) return std::string();
    return text.substr(begin, text.find(to, begin) - begin);
  };
  for (const auto& [what, seen] : {std::pair{"Bruno's car on A", Distances(between(outA, "Bruno: Bruno drives", "Ada: Ada drives"), "ActorNumber 2")},
                                   {"Ada's car on B", Distances(between(outB, "Ada: Ada drives", "Bruno: Bruno has seen"), "ActorNumber 1")}}) {
    ASSERT_GE(seen.size(), 2u) << what << "\n" << tail();
    EXPECT_GT(*std::max_element(seen.begin(), seen.end()) - *std::min_element(seen.begin(), seen.end()), 10) << what << "\n" << tail();
  }
  EXPECT_EQ(games.Server().Stop(30s), 0) << tail();
}

}  // namespace
