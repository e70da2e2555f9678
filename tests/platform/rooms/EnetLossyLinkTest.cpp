// A room over a link that loses a fifth of its datagrams each way stays up for minutes, and a
// server or player that vanishes is noticed within seconds. ENet's clock is run ahead by each
// step, so minutes of a link's life take seconds; the relay delays datagrams on that clock.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <enet/time.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/rooms/EnetTransport.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomServer.h"
#include "servers/rooms/GameRoomPolicy.h"
#include "tests/support/LoopbackUdp.h"
#include "tests/support/RoomTestPeer.h"

using namespace rooms;
using testing_rooms::RecordingListener;

namespace {

// Each client has a front port of its own, and the relay a socket of its own toward the
// server for it. A datagram either way is lost with the link's loss rate, else sent on after
// 50 to 150 ms of ENet's clock.
class LossyRelay {
 public:
  explicit LossyRelay(int serverPort) : rng_(48) {
    server_.sin_family = AF_INET;
    server_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    server_.sin_port = htons(static_cast<std::uint16_t>(serverPort));
  }
  ~LossyRelay() {
    for (Link& link : links_) {
      ::close(link.front);
      ::close(link.back);
    }
  }
  // A new link; the address a client connects to.
  std::string Add(double loss) {
    links_.push_back({testing_support::LoopbackUdpSocket(), testing_support::LoopbackUdpSocket(), {}, false, loss});
    return "127.0.0.1:" + std::to_string(testing_support::PortOf(links_.back().front));
  }
  void SetLoss(std::size_t link, double loss) { std::next(links_.begin(), static_cast<long>(link))->loss = loss; }
  long long dropped = 0;
  long long passed = 0;

  void Service() {
    std::uint8_t buffer[4096];
    for (Link& link : links_) {
      sockaddr_in from{};
      socklen_t n = sizeof from;
      for (ssize_t got; (got = ::recvfrom(link.front, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &n)) > 0;
           n = sizeof from) {
        link.client = from;
        link.known = true;
        Schedule(link, link.back, server_, buffer, static_cast<std::size_t>(got));
      }
      for (ssize_t got; (got = ::recv(link.back, buffer, sizeof buffer, 0)) > 0;) {
        if (link.known) Schedule(link, link.front, link.client, buffer, static_cast<std::size_t>(got));
      }
    }
    const enet_uint32 now = enet_time_get();
    for (auto it = queue_.begin(); it != queue_.end();) {
      if (ENET_TIME_LESS(now, it->due)) {
        ++it;
        continue;
      }
      ::sendto(it->fd, it->data.data(), it->data.size(), 0, reinterpret_cast<const sockaddr*>(&it->to), sizeof it->to);
      it = queue_.erase(it);
    }
  }

 private:
  struct Link {
    int front = -1;
    int back = -1;
    sockaddr_in client{};
    bool known = false;
    double loss = 0;
  };
  struct Datagram {
    enet_uint32 due;
    int fd;
    sockaddr_in to;
    std::vector<std::uint8_t> data;
  };
  void Schedule(const Link& link, int fd, const sockaddr_in& to, const std::uint8_t* data, std::size_t size) {
    if (std::uniform_real_distribution<double>(0, 1)(rng_) < link.loss) {
      ++dropped;
      return;
    }
    ++passed;
    const auto delay = static_cast<enet_uint32>(std::uniform_int_distribution<int>(50, 150)(rng_));
    queue_.push_back({enet_time_get() + delay, fd, to, {data, data + size}});
  }

  std::mt19937 rng_;
  sockaddr_in server_{};
  std::list<Link> links_;
  std::list<Datagram> queue_;
};

struct Player {
  EnetClientTransport transport;
  std::unique_ptr<RoomClient> client;
  RecordingListener events;
  // ENet's clock when the client last reported a connection.
  enet_uint32 upUntil = 0;
};

class EnetLossyLinkTest : public ::testing::Test {
 protected:
  static constexpr enet_uint32 kStepMs = 10;

  void SetUp() override {
    serverTransport_ = EnetServerTransport::Listen("127.0.0.1", 0, 16);
    ASSERT_TRUE(serverTransport_);
    server_ = std::make_unique<RoomServer>(*serverTransport_, clock_);
    RoomPolicy policy;
    servers::AddGameRules(policy);
    server_->SetPolicy(policy);
    relay_ = std::make_unique<LossyRelay>(serverTransport_->Port());
  }

  Player& Join(const std::string& nickname, double loss) {
    players_.push_back(std::make_unique<Player>());
    Player& p = *players_.back();
    p.client = std::make_unique<RoomClient>(p.transport, clock_);
    p.client->AddListener(&p.events);
    p.client->Connect(relay_->Add(loss), nickname, "id-" + nickname, "3.00");
    return p;
  }

  // One step of every clock: ENet's, run ahead, and the game's.
  void Step() {
    enet_time_set(enet_time_get() + kStepMs);
    clock_.Advance(kStepMs / 1000.0);
    relay_->Service();
    server_->Update();
    for (auto& p : players_) {
      p->client->Pump();
      if (p->client->IsConnectedAndReady()) p->upUntil = enet_time_get();
    }
  }

  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 1000 / kStepMs); ++i) {
      Step();
      if (done()) return true;
    }
    return false;
  }

  // The owner's room with the guest in it, both through their links.
  void MeetInARoom(Player& owner, Player& guest) {
    ASSERT_TRUE(RunUntil([&] { return owner.client->IsConnectedAndReady() && guest.client->IsConnectedAndReady(); }, 60));
    owner.client->CreateRoom({4, "", {{"rm", std::string("Ada Room")}}, {"rm", "pw"}});
    ASSERT_TRUE(RunUntil([&] { return owner.client->InRoom(); }, 60));
    guest.client->JoinRoom(owner.client->Room().name, "");
    ASSERT_TRUE(RunUntil([&] { return guest.client->InRoom() && owner.events.Has("entered 2"); }, 60));
  }

  engine::FakeClock clock_;
  std::unique_ptr<EnetServerTransport> serverTransport_;
  std::unique_ptr<RoomServer> server_;
  std::unique_ptr<LossyRelay> relay_;
  std::vector<std::unique_ptr<Player>> players_;
};

TEST_F(EnetLossyLinkTest, ALobbyOverAFifthLostEachWayStaysTogetherForMinutes) {
  Player& owner = Join("Ada", 0.2);
  Player& guest = Join("Bo", 0.2);
  MeetInARoom(owner, guest);
  // Ten minutes idle in the lobby, as a guest waits for the start.
  RunUntil([] { return false; }, 600);
  for (Player* p : {&owner, &guest}) {
    EXPECT_TRUE(p->client->InRoom()) << p->events.lines.back();
    EXPECT_FALSE(p->events.Has("disconnected ClientTimeout"));
  }
  EXPECT_FALSE(owner.events.Has("player left 2"));
  EXPECT_EQ(server_->ConnectionCount(), 2);
  EXPECT_GT(relay_->dropped, relay_->passed / 6);
  // The link still carries the room's traffic at once: a ready mark reaches the owner.
  guest.client->SetLocalPlayerProperties({{"IsPlayerReady", true}});
  EXPECT_TRUE(RunUntil([&] {
    const RoomPlayer* bo = owner.client->Player(2);
    return bo && bo->properties.count("IsPlayerReady");
  }, 10));
}

TEST_F(EnetLossyLinkTest, AServerGoneSilentIsNoticedWithinFiveSecondsAndAVanishedPlayerLetGo) {
  Player& owner = Join("Ada", 0.2);
  Player& guest = Join("Bo", 0.2);
  MeetInARoom(owner, guest);
  RunUntil([] { return false; }, 30);
  ASSERT_TRUE(guest.client->InRoom());
  // The guest's link goes dead: its game stops hearing the server, and the server it.
  relay_->SetLoss(1, 1.0);
  const enet_uint32 cut = enet_time_get();
  ASSERT_TRUE(RunUntil([&] { return guest.events.Has("disconnected ClientTimeout"); }, 30));
  const enet_uint32 noticed = guest.upUntil - cut;
  EXPECT_GE(noticed, 4000u);
  EXPECT_LE(noticed, 6000u);
  // The server lets the vanished player go, and the owner sees it leave, while the owner's own
  // lossy link holds.
  ASSERT_TRUE(RunUntil([&] { return owner.events.Has("player left 2"); }, 60));
  EXPECT_LE(enet_time_get() - cut, 30000u);
  EXPECT_TRUE(owner.client->InRoom());
}

}  // namespace
