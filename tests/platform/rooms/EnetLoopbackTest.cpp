/*
 * Runs the room server and its clients against each other over real ENet sockets on the loopback
 * address, all in one thread. Nothing moves by itself: a test starts something, then repeats
 * rounds that poll the server and the clients until a condition holds or the rounds run out. The
 * first tests go through RoomServer and RoomClient, with a fake clock moved on each round; the
 * later ones drive the transports directly to check delivery, batching and queue accounting. The
 * last two cover a port already taken and the parsing of addresses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "platform/engine/Clock.h"
#include "platform/rooms/EnetTransport.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomServer.h"
#include "servers/rooms/GameRoomPolicy.h"
#include "tests/support/RoomTestPeer.h"

using namespace rooms;
using testing_rooms::RecordingListener;

namespace {

// The client is built on the transport beside it, so the transport is declared first and destroyed
// after it.
struct EnetPeer {
  EnetClientTransport transport;
  std::unique_ptr<RoomClient> client;
  RecordingListener events;
};

class EnetLoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 lets the system pick a free port, so runs side by side do not collide; clients read
    // the chosen one from Port().
    serverTransport_ = EnetServerTransport::Listen("127.0.0.1", 0, 16);
    ASSERT_TRUE(serverTransport_);
    ASSERT_GT(serverTransport_->Port(), 0);
    // Each round waits for traffic a little, so rounds are bounded, not timed.
    serverTransport_->SetWait(1);
    server_ = std::make_unique<RoomServer>(*serverTransport_, clock_);
    RoomPolicy policy;
    servers::AddGameRules(policy);
    server_->SetPolicy(policy);
  }

  EnetPeer& AddPeer(const std::string& nickname) {
    // Each peer has its own heap allocation, so the references handed to tests stay valid when the
    // vector grows.
    peers_.push_back(std::make_unique<EnetPeer>());
    EnetPeer& p = *peers_.back();
    p.client = std::make_unique<RoomClient>(p.transport, clock_);
    p.client->AddListener(&p.events);
    // This only starts the connection; it completes during later rounds, so tests wait for
    // IsConnectedAndReady before using the client.
    p.client->Connect("127.0.0.1:" + std::to_string(serverTransport_->Port()), nickname, "u", "3.00");
    return p;
  }

  // Frames until the condition holds, at most `rounds`.
  bool RunUntil(const std::function<bool()>& done, int rounds = 3000) {
    // The default 3000 rounds of a sixtieth of a second make 50 seconds on the fake clock, however
    // long they really take.
    for (int i = 0; i < rounds; ++i) {
      clock_.Advance(1.0 / 60.0);
      server_->Update();
      for (auto& p : peers_) {
        // A test may reset a client to make it vanish, while its entry stays in the list.
        if (p->client) p->client->Pump();
      }
      if (done()) return true;
    }
    return false;
  }

  // Members are destroyed from the bottom up: the peers go first, then the server, then the
  // transport and the clock it was built on.
  engine::FakeClock clock_;
  std::unique_ptr<EnetServerTransport> serverTransport_;
  std::unique_ptr<RoomServer> server_;
  std::vector<std::unique_ptr<EnetPeer>> peers_;
};

TEST_F(EnetLoopbackTest, TwoClientsMeetExchangePropertiesAndOneSeesTheOtherCutOff) {
  EnetPeer& a = AddPeer("Alice");
  EnetPeer& b = AddPeer("Bob");
  ASSERT_TRUE(RunUntil([&] { return a.client->IsConnectedAndReady() && b.client->IsConnectedAndReady(); }));
  a.client->CreateRoom({4, "", {{"rm", std::string("Alice Room")}}, {"rm", "pw"}});
  ASSERT_TRUE(RunUntil([&] { return a.client->InRoom(); }));
  b.client->JoinRoom(a.client->Room().name, "");
  // Both sides are awaited, as the joiner can be in the room before the other client has heard of
  // it.
  ASSERT_TRUE(RunUntil([&] { return b.client->InRoom() && a.events.Has("entered 2"); }));

  a.client->SetRoomProperties({{"map", 3}});
  // 20000 characters are far more than one datagram holds, so the value has to be split and put
  // together again on its way.
  b.client->SetLocalPlayerProperties({{"pd", std::string(20000, 'x')}});
  ASSERT_TRUE(RunUntil([&] {
    // Bob entered second, so he is player 2; his properties are looked up in Alice's copy of the
    // room, which shows that they crossed the server.
    const RoomPlayer* bob = a.client->Player(2);
    return b.events.Has("room map=3") && bob && bob->properties.count("pd");
  }));
  EXPECT_TRUE(a.events.Has("room map=3"));

  b.client.reset();  // gone without a leave
  ASSERT_TRUE(RunUntil([&] { return a.events.Has("player left 2"); }));
  EXPECT_EQ(server_->ConnectionCount(), 1);
}

TEST_F(EnetLoopbackTest, ClientsOnOneSharedHostEachHaveTheirOwnConnection) {
  auto host = EnetClientHost::Create(8);
  ASSERT_TRUE(host);
  struct Shared {
    std::unique_ptr<ClientTransport> transport;
    std::unique_ptr<RoomClient> client;
    RecordingListener events;
  };
  std::vector<std::unique_ptr<Shared>> peers;
  for (const char* name : {"A", "B", "C"}) {
    auto p = std::make_unique<Shared>();
    p->transport = host->NewClient();
    p->client = std::make_unique<RoomClient>(*p->transport, clock_);
    p->client->AddListener(&p->events);
    p->client->Connect(std::string("127.0.0.1:").append(std::to_string(serverTransport_->Port())), name, "u", "3.00");
    peers.push_back(std::move(p));
  }
  auto run = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 3000; ++i) {
      clock_.Advance(1.0 / 60.0);
      server_->Update();
      // One call serves the socket that all the clients share; it comes before the pumps, so what
      // has just arrived can be handled in the same round.
      host->Service();
      for (auto& p : peers) {
        if (p->client) p->client->Pump();
      }
      if (done()) return true;
    }
    return false;
  };
  ASSERT_TRUE(run([&] { return server_->ConnectionCount() == 3 && peers[2]->client->IsConnectedAndReady(); }));
  peers[0]->client->CreateRoom({4, "", {{"rm", std::string("A Room")}}, {"rm"}});
  ASSERT_TRUE(run([&] { return peers[0]->client->InRoom(); }));
  // The checks below count on B becoming player 2 and C player 3, so the order of these joins
  // matters.
  for (int i : {1, 2}) peers[i]->client->JoinRoom(peers[0]->client->Room().name, "");
  ASSERT_TRUE(run([&] { return peers[1]->client->InRoom() && peers[2]->client->InRoom(); }));
  peers[1]->client->Instantiate("Cars/Car", {});
  ASSERT_TRUE(run([&] { return peers[0]->events.Has("object 2001 Cars/Car of 2"); }));
  peers[1]->client->SendStream(2001, Bytes(200, 7));
  ASSERT_TRUE(run([&] { return peers[0]->events.Has("stream 2001 from 2 200") && peers[2]->events.Has("stream 2001 from 2 200"); }));
  // The sender gets no copy of its own stream; this is checked once both others have theirs.
  EXPECT_FALSE(peers[1]->events.Has("stream 2001 from 2 200"));
  // The client goes before the transport it was built on.
  peers[2]->client.reset();
  peers[2]->transport.reset();
  ASSERT_TRUE(run([&] { return peers[0]->events.Has("player left 3"); }));
  EXPECT_EQ(server_->ConnectionCount(), 2);
}

// One message to many peers: each gets it once, whole, a message too long for one datagram
// included, and nothing stays counted against anyone once it is out, even for a peer let go
// between the send and the flush.
TEST(EnetServerTransportTest, OneMessageToManyPeersReachesEachOnceAndIsFreedAfter) {
  auto server = EnetServerTransport::Listen("127.0.0.1", 0, 8);
  auto host = EnetClientHost::Create(8);
  ASSERT_TRUE(server && host);
  std::vector<std::unique_ptr<ClientTransport>> clients;
  for (int i = 0; i < 3; ++i) {
    clients.push_back(host->NewClient());
    ASSERT_TRUE(clients.back()->Connect("127.0.0.1:" + std::to_string(server->Port())));
  }
  server->SetWait(1);
  // Ids are kept in the order the server reports the connections. The last step counts on that
  // being the clients' order: it drops peers[1] and waits for clients 0 and 2.
  std::vector<PeerId> peers;
  std::vector<std::vector<Bytes>> received(clients.size());
  const auto round = [&] {
    std::vector<TransportEvent> events;
    server->Poll(events);
    for (const auto& e : events) {
      if (e.kind == TransportEvent::Kind::Connected) peers.push_back(e.peer);
    }
    host->Service();
    for (std::size_t i = 0; i < clients.size(); ++i) {
      events.clear();
      clients[i]->Poll(events);
      for (auto& e : events) {
        if (e.kind == TransportEvent::Kind::Received) received[i].push_back(std::move(e.data));
      }
    }
  };
  const auto runUntil = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
      round();
      if (done()) return true;
    }
    return false;
  };
  ASSERT_TRUE(runUntil([&] { return peers.size() == 3; }));

  const Bytes stream(200, 7);
  Bytes voice(1400);
  // The value wraps after 255, so byte 256 is 0 again; a piece lost or put in the wrong place
  // would generally break the pattern.
  for (std::size_t i = 0; i < voice.size(); ++i) voice[i] = static_cast<std::uint8_t>(i);
  server->SendMany(peers, Channel::Sequenced, stream);
  server->SendMany(peers, Channel::Unreliable, voice);
  // Read before the next poll, while the messages still wait to go out.
  EXPECT_GT(server->QueuedBytes(), 0u);
  ASSERT_TRUE(runUntil([&] {
    return std::all_of(received.begin(), received.end(), [](const auto& r) { return r.size() >= 2; });
  }));
  // The wait accepts two or more messages; comparing with exactly these two also catches a
  // duplicate or a changed order.
  for (const auto& r : received) EXPECT_EQ(r, (std::vector<Bytes>{stream, voice}));
  EXPECT_TRUE(runUntil([&] { return server->QueuedBytes() == 0; }));

  server->SendMany(peers, Channel::Sequenced, stream);
  // The peer leaves with the message still queued for it. The other two reach three messages, and
  // the queued bytes must fall to zero without the third copy.
  server->Disconnect(peers[1]);
  ASSERT_TRUE(runUntil([&] { return received[0].size() == 3 && received[2].size() == 3; }));
  EXPECT_TRUE(runUntil([&] { return server->QueuedBytes() == 0; }));
  EXPECT_EQ(server->DroppedCount(), 0u);
}

// A paced server reads its socket in batches: connections that open together all open, and a
// burst of more messages than one poll hands out reaches it whole, in order, over a few polls.
TEST(EnetServerTransportTest, PacedPollsTakeABurstInBatchesAndLoseNone) {
  auto server = EnetServerTransport::Listen("127.0.0.1", 0, 16);
  auto host = EnetClientHost::Create(16);
  ASSERT_TRUE(server && host);
  server->SetWait(1);
  server->SetPace(1);
  std::vector<std::unique_ptr<ClientTransport>> clients;
  for (int i = 0; i < 12; ++i) {
    clients.push_back(host->NewClient());
    ASSERT_TRUE(clients.back()->Connect("127.0.0.1:" + std::to_string(server->Port())));
  }
  // Grouped by sender, since order is checked within one connection and messages of different
  // clients may interleave.
  std::map<PeerId, std::vector<Bytes>> received;
  std::size_t connected = 0;
  std::size_t largestPoll = 0;
  const auto runUntil = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
      std::vector<TransportEvent> events;
      // The list is new each round, so its size is what this one poll handed out.
      server->Poll(events);
      largestPoll = std::max(largestPoll, events.size());
      for (auto& e : events) {
        if (e.kind == TransportEvent::Kind::Connected) ++connected;
        if (e.kind == TransportEvent::Kind::Received) received[e.peer].push_back(std::move(e.data));
      }
      host->Service();
      for (auto& c : clients) {
        events.clear();
        c->Poll(events);
      }
      if (done()) return true;
    }
    return false;
  };
  ASSERT_TRUE(runUntil([&] { return connected == clients.size(); }));

  constexpr int kEach = 100;
  for (auto& c : clients) {
    // The first byte is the message's number, which fits as kEach is below 256. Twelve clients
    // with 100 each make 1200 messages.
    for (int n = 0; n < kEach; ++n) c->Send(Channel::Reliable, Bytes{static_cast<std::uint8_t>(n), 1, 2, 3});
  }
  ASSERT_TRUE(runUntil([&] {
    std::size_t total = 0;
    for (const auto& [peer, messages] : received) total += messages.size();
    return total == clients.size() * kEach;
  }));
  // The largest poll covers the connecting phase too, so the limit holds for connection events as
  // well as messages.
  EXPECT_LE(largestPoll, EnetServerTransport::kPollBatch);
  ASSERT_EQ(received.size(), clients.size());
  for (const auto& [peer, messages] : received) {
    for (int n = 0; n < kEach; ++n) EXPECT_EQ(messages[static_cast<std::size_t>(n)][0], n) << "peer " << peer;
  }
}

TEST(EnetServerTransportTest, APortInUseIsNotSharedAndTheReasonIsGiven) {
  auto first = EnetServerTransport::Listen("127.0.0.1", 0, 4);
  ASSERT_TRUE(first);
  std::string error;
  // The first server is still alive here and holds the port.
  EXPECT_FALSE(EnetServerTransport::Listen("127.0.0.1", first->Port(), 4, &error));
  EXPECT_EQ(error, "another process already listens on that port");
}

TEST(EnetAddress, SplitsHostAndPort) {
  std::string host;
  int port = 0;
  EXPECT_TRUE(SplitAddress("127.0.0.1:7420", host, port));
  EXPECT_EQ(host, "127.0.0.1");
  EXPECT_EQ(port, 7420);
  // In turn: no port, no host, a port of zero, one above 65535, and digits followed by a letter.
  for (const char* bad : {"127.0.0.1", ":7420", "h:0", "h:70000", "h:12x"}) EXPECT_FALSE(SplitAddress(bad, host, port)) << bad;
}

}  // namespace
