#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/engine/Clock.h"
#include "platform/rooms/EnetTransport.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomServer.h"
#include "tests/support/RoomTestPeer.h"

using namespace rooms;
using testing_rooms::RecordingListener;

namespace {

struct EnetPeer {
  EnetClientTransport transport;
  std::unique_ptr<RoomClient> client;
  RecordingListener events;
};

class EnetLoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    serverTransport_ = EnetServerTransport::Listen("127.0.0.1", 0, 16);
    ASSERT_TRUE(serverTransport_);
    ASSERT_GT(serverTransport_->Port(), 0);
    // Each round waits for traffic a little, so rounds are bounded, not timed.
    serverTransport_->SetWait(1);
    server_ = std::make_unique<RoomServer>(*serverTransport_, clock_);
  }

  EnetPeer& AddPeer(const std::string& nickname) {
    peers_.push_back(std::make_unique<EnetPeer>());
    EnetPeer& p = *peers_.back();
    p.client = std::make_unique<RoomClient>(p.transport, clock_);
    p.client->AddListener(&p.events);
    p.client->Connect("127.0.0.1:" + std::to_string(serverTransport_->Port()), nickname, "u", "3.00");
    return p;
  }

  // Frames until the condition holds, at most `rounds`.
  bool RunUntil(const std::function<bool()>& done, int rounds = 3000) {
    for (int i = 0; i < rounds; ++i) {
      clock_.Advance(1.0 / 60.0);
      server_->Update();
      for (auto& p : peers_) {
        if (p->client) p->client->Pump();
      }
      if (done()) return true;
    }
    return false;
  }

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
  ASSERT_TRUE(RunUntil([&] { return b.client->InRoom() && a.events.Has("entered 2"); }));

  a.client->SetRoomProperties({{"map", 3}});
  b.client->SetLocalPlayerProperties({{"pd", std::string(20000, 'x')}});
  ASSERT_TRUE(RunUntil([&] {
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
  for (int i : {1, 2}) peers[i]->client->JoinRoom(peers[0]->client->Room().name, "");
  ASSERT_TRUE(run([&] { return peers[1]->client->InRoom() && peers[2]->client->InRoom(); }));
  peers[1]->client->Instantiate("Cars/Car", {});
  ASSERT_TRUE(run([&] { return peers[0]->events.Has("object 2001 Cars/Car of 2"); }));
  peers[1]->client->SendStream(2001, Bytes(200, 7));
  ASSERT_TRUE(run([&] { return peers[0]->events.Has("stream 2001 from 2 200") && peers[2]->events.Has("stream 2001 from 2 200"); }));
  EXPECT_FALSE(peers[1]->events.Has("stream 2001 from 2 200"));
  peers[2]->client.reset();
  peers[2]->transport.reset();
  ASSERT_TRUE(run([&] { return peers[0]->events.Has("player left 3"); }));
  EXPECT_EQ(server_->ConnectionCount(), 2);
}

TEST(EnetAddress, SplitsHostAndPort) {
  std::string host;
  int port = 0;
  EXPECT_TRUE(SplitAddress("127.0.0.1:7420", host, port));
  EXPECT_EQ(host, "127.0.0.1");
  EXPECT_EQ(port, 7420);
  for (const char* bad : {"127.0.0.1", ":7420", "h:0", "h:70000", "h:12x"}) EXPECT_FALSE(SplitAddress(bad, host, port)) << bad;
}

}  // namespace
