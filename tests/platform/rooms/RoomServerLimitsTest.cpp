// What one machine or one connection may take of the room server.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/rooms/InProcessTransport.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomServer.h"
#include "tests/support/InProcessRoomServerTest.h"
#include "tests/support/RoomTestPeer.h"

using namespace rooms;
using testing_rooms::RecordingListener;

namespace {

struct Peer {
  std::unique_ptr<ClientTransport> transport;
  std::unique_ptr<RoomClient> client;
  RecordingListener events;
};

class RoomServerLimitsTest : public testing_rooms::InProcessRoomServerTest {
 protected:
  RoomServerLimitsTest() : InProcessRoomServerTest({0.01, 0.02, 0.0, 3}) {
    RoomPolicy policy;
    policy.lobbyKeys = {"rm", "map"};
    policy.lobbyValueBytes = 40;
    policy.objectsPerActor = 2;
    server_->SetPolicy(policy);
    limits_.connectionsPerAddress = 3;
    limits_.roomsPerAddress = 2;
    limits_.roomListBytes = 600;
    limits_.logLinesPerSecond = 10;
    server_->SetLimits(limits_);
  }

  Peer& AddPeer(const std::string& nickname, const std::string& address = "") {
    auto p = std::make_unique<Peer>();
    p->transport = address.empty() ? net_->NewClient() : net_->NewClient(address);
    p->client = std::make_unique<RoomClient>(*p->transport, clock_);
    p->client->AddListener(&p->events);
    p->client->Connect("eu", nickname, "id-" + nickname, "3.00");
    peers_.push_back(std::move(p));
    return *peers_.back();
  }

  void Run(double seconds) {
    RunFrames(seconds, peers_, [](Peer& p) { p.client->Pump(); });
  }

  // A join as a hostile client sends it: whatever the client's own state.
  static void RawJoin(Peer& p, const std::string& room, const std::string& password) {
    WireWriter w;
    w.U8(static_cast<std::uint8_t>(ClientOp::JoinRoom));
    w.Text(room);
    w.Text(password);
    p.transport->Send(Channel::Reliable, w.Data());
  }

  ServerLimits limits_;
  std::vector<std::unique_ptr<Peer>> peers_;
};

TEST_F(RoomServerLimitsTest, OneAddressHoldsOnlyItsShareOfConnectionsAndRooms) {
  std::vector<Peer*> same;
  for (int i = 0; i < 4; ++i) same.push_back(&AddPeer(std::string("H") + std::to_string(i), "10.0.0.9"));
  Peer& other = AddPeer("Other", "10.0.0.7");
  Run(0.5);
  EXPECT_EQ(server_->ConnectionCount(), 4);
  EXPECT_EQ(std::count_if(same.begin(), same.end(), [](Peer* p) { return p->client->IsConnectedAndReady(); }), 3);
  EXPECT_TRUE(other.client->IsConnectedAndReady());

  // Rooms: two from that address at a time, whoever asks; the next one is refused, not others'.
  int made = 0;
  for (Peer* p : same) {
    if (!p->client->IsConnectedAndReady()) continue;
    p->client->CreateRoom({4, "", {{"rm", std::string("R")}}, {"rm"}});
    Run(0.3);
    made += p->client->InRoom() ? 1 : 0;
  }
  EXPECT_EQ(made, 2);
  other.client->CreateRoom({4, "", {{"rm", std::string("O")}}, {"rm"}});
  Run(0.3);
  EXPECT_TRUE(other.client->InRoom());
  EXPECT_EQ(server_->RoomCount(), 3);

  // Once a room of theirs closes, the address may make another.
  for (Peer* p : same) {
    if (p->client->InRoom()) {
      p->client->LeaveRoom();
      break;
    }
  }
  Run(1.5);
  EXPECT_EQ(server_->RoomCount(), 2);
  for (Peer* p : same) {
    if (p->client->IsConnectedAndReady() && !p->client->InRoom()) {
      p->client->CreateRoom({4, "", {}, {}});
      Run(0.3);
      EXPECT_TRUE(p->client->InRoom());
      break;
    }
  }
}

TEST_F(RoomServerLimitsTest, AConnectionThatNeverSaysHelloIsDropped) {
  // A bare transport that connects and stays silent, then frees its address's seat.
  auto silent = net_->NewClient("10.0.0.9");
  silent->Connect("eu");
  Run(1.0);
  EXPECT_EQ(server_->ConnectionCount(), 1);
  Run(limits_.helloMs / 1000.0);
  EXPECT_EQ(server_->ConnectionCount(), 0);
  EXPECT_TRUE(Logged("no hello in time"));
  std::vector<TransportEvent> events;
  silent->Poll(events);
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const TransportEvent& e) { return e.kind == TransportEvent::Kind::Disconnected; }));
}

TEST_F(RoomServerLimitsTest, PasswordGuessesBackOffAndAGuesserIsCutOff) {
  Peer& host = AddPeer("Host", "10.0.0.1");
  Run(0.3);
  host.client->CreateRoom({4, "right", {}, {}});
  Run(0.3);
  const std::string room = host.client->Room().name;
  Peer& guesser = AddPeer("Guess", "10.0.0.9");
  Run(0.3);
  // A burst of wrong guesses: after the free ones each must wait, and the burst cuts it off.
  for (int i = 0; i < 30 && guesser.client->IsConnectedAndReady(); ++i) {
    RawJoin(guesser, room, "wrong" + std::to_string(i));
    Run(0.05);
  }
  Run(0.3);
  EXPECT_FALSE(guesser.client->IsConnectedAndReady());
  EXPECT_FALSE(host.events.Has("entered 2"));

  // From the same address, even the right password waits out the back-off first.
  Peer& again = AddPeer("Again", "10.0.0.9");
  Run(0.3);
  again.client->JoinRoom(room, "right");
  Run(0.3);
  EXPECT_FALSE(again.client->InRoom());
  Run(limits_.passwordBackoffMaxMs / 1000.0);
  again.client->JoinRoom(room, "right");
  Run(0.3);
  EXPECT_TRUE(again.client->InRoom());
  // Another machine was never held back.
  Peer& friendPeer = AddPeer("Friend", "10.0.0.2");
  Run(0.3);
  friendPeer.client->JoinRoom(room, "right");
  Run(0.3);
  EXPECT_TRUE(friendPeer.client->InRoom());
}

TEST_F(RoomServerLimitsTest, LogLinesAreEscapedAndCappedWithACountOfWhatWasLeftOut) {
  Peer& p = AddPeer("Eve");
  Run(0.3);
  p.client->JoinRoom("x\nroom room-1 closed\x1b[2J", "");
  Run(0.3);
  ASSERT_TRUE(Logged("joining x\\x0aroom room-1 closed\\x1b[2J"));
  for (const std::string& line : log_) EXPECT_EQ(line.find_first_of("\n\x1b"), std::string::npos) << line;

  // A flood of refusals from several machines writes a capped number of lines a second.
  std::vector<Peer*> flood;
  for (int i = 0; i < 4; ++i) flood.push_back(&AddPeer(std::string("F") + std::to_string(i)));
  Run(1.0);
  log_.clear();
  for (int i = 0; i < 15; ++i) {
    for (Peer* f : flood) RawJoin(*f, "nothing", "");
  }
  Run(0.5);
  // The half second may span two of the log's seconds.
  EXPECT_LE(log_.size(), static_cast<std::size_t>(2 * limits_.logLinesPerSecond + 1));
  Run(1.0);
  EXPECT_TRUE(Logged("log lines left out"));
}

TEST_F(RoomServerLimitsTest, TheLobbyListsOnlyItsKeysInPartsThatFitAMessage) {
  Peer& watcher = AddPeer("Watcher");
  std::vector<Peer*> hosts;
  for (int i = 0; i < 12; ++i) hosts.push_back(&AddPeer("Host" + std::to_string(i)));
  Run(0.3);
  watcher.client->JoinLobby();
  for (int i = 0; i < 12; ++i) {
    hosts[i]->client->CreateRoom({4, "", {{"rm", std::string("Room ") + std::to_string(i)}, {"map", 2},
                                          {"gm", std::string("RACE")}, {"big", std::string(200, 'b')}},
                                  {"rm", "map", "gm", "big"}});
  }
  Run(0.5);
  // Every room arrived, in lists that each fit the bound, carrying only the lobby's keys.
  std::vector<RoomInfo> all;
  struct Lists final : RoomListener {
    std::vector<std::vector<RoomInfo>> lists;
    void OnRoomListUpdate(const std::vector<RoomInfo>& l) override { lists.push_back(l); }
  } lists, watched;
  watcher.client->AddListener(&watched);
  Peer& late = AddPeer("Late");
  late.client->AddListener(&lists);
  Run(0.3);
  late.client->JoinLobby();
  Run(0.3);
  ASSERT_GT(lists.lists.size(), 1u);
  for (const auto& l : lists.lists) all.insert(all.end(), l.begin(), l.end());
  EXPECT_EQ(all.size(), 12u);
  for (const RoomInfo& r : all) {
    EXPECT_EQ(r.properties.count("rm"), 1u);
    EXPECT_EQ(r.properties.count("map"), 1u);
    EXPECT_EQ(r.properties.count("gm"), 0u);
    EXPECT_EQ(r.properties.count("big"), 0u);
  }
  // A value longer than the lobby's bound is left out of the list, not the room.
  hosts[0]->client->SetRoomProperties({{"rm", std::string(60, 'r')}});
  watched.lists.clear();
  Run(0.3);
  std::vector<RoomInfo> seen;
  for (const auto& l : watched.lists) seen.insert(seen.end(), l.begin(), l.end());
  auto row = std::find_if(seen.begin(), seen.end(), [&](const RoomInfo& r) { return r.name == hosts[0]->client->Room().name; });
  ASSERT_NE(row, seen.end());
  EXPECT_EQ(row->properties.count("rm"), 0u);
  EXPECT_EQ(row->properties.count("map"), 1u);

  // Joining the lobby over and over is refused beyond a couple a second, and cut off.
  const int lists0 = late.events.Count("list");
  for (int i = 0; i < 40 && late.client->IsConnectedAndReady(); ++i) {
    late.client->JoinLobby();
    Run(0.02);
  }
  Run(0.3);
  EXPECT_FALSE(late.client->IsConnectedAndReady());
  EXPECT_LT(late.events.Count("list") - lists0, 40);
}

TEST_F(RoomServerLimitsTest, APlayerHasOnlyAFewObjectsAtATime) {
  Peer& host = AddPeer("Host");
  Run(0.3);
  host.client->CreateRoom({4, "", {}, {}});
  Run(0.3);
  for (int i = 0; i < 5; ++i) host.client->Instantiate("Cars/Car", {});
  Run(0.3);
  EXPECT_EQ(host.events.Count("object 1001 Cars/Car of 1") + host.events.Count("object 1002 Cars/Car of 1") +
                host.events.Count("object 1003 Cars/Car of 1"),
            2);
  // Destroying one makes room for the next.
  host.client->Destroy(1001);
  Run(0.3);
  host.client->Instantiate("Cars/Car", {});
  Run(0.3);
  EXPECT_TRUE(host.events.Has("object 1003 Cars/Car of 1"));
}

TEST_F(RoomServerLimitsTest, TextsThatAreNotCleanUtf8AreRefusedAndNeverRelayed) {
  RoomPolicy policy;
  policy.calls = {{"SendChat", CallRule::Kind::Chat, 998}};
  server_->SetPolicy(policy);
  Peer& host = AddPeer("Host");
  Peer& guest = AddPeer("Guest", "10.0.0.7");
  Run(0.3);
  host.client->CreateRoom({4, "", {}, {}});
  Run(0.3);
  guest.client->JoinRoom(host.client->Room().name, "");
  Run(0.3);
  ASSERT_TRUE(guest.client->InRoom());

  const std::string cut = "caf\xc3";       // a character cut short
  const std::string overlong = "\xc0\xaf";  // '/' written the long way
  struct Case {
    const char* name;
    std::function<void()> send;
    std::string relayed;
  };
  const std::vector<Case> cases = {
      {"room value cut short", [&] { host.client->SetRoomProperties({{"rm", cut}}); }, "room rm='" + cut + "'"},
      {"room key with an escape", [&] { host.client->SetRoomProperties({{"r\x1bm", std::string("x")}}); }, "room r\x1bm='x'"},
      {"player value with a line break", [&] { host.client->SetLocalPlayerProperties({{"pd", std::string("a\nb")}}); },
       "player 1 pd='a\nb'"},
      {"player value overlong", [&] { host.client->SetLocalPlayerProperties({{"pd", overlong}}); }, "player 1 pd='" + overlong + "'"},
      {"chat line with a bell", [&] { host.client->Call(998, "SendChat", CallTarget::All, {1, std::string("hi\a"), std::string("w")}); },
       "call 998 SendChat from 1"},
      // Bidirectional controls make a text read otherwise than it is written.
      {"room value with a right-to-left override", [&] { host.client->SetRoomProperties({{"rm", std::string("a\u202Egnp.exe")}}); },
       "room rm='a\u202Egnp.exe'"},
      {"player value with an isolate", [&] { host.client->SetLocalPlayerProperties({{"pd", std::string("\u2066x\u2069")}}); },
       "player 1 pd='\u2066x\u2069'"},
      {"chat line with a right-to-left mark",
       [&] { host.client->Call(998, "SendChat", CallTarget::All, {1, std::string("hi\u200F"), std::string("w")}); },
       "call 998 SendChat from 1"},
      {"chat line with an Arabic letter mark",
       [&] { host.client->Call(998, "SendChat", CallTarget::All, {1, std::string("\u061Chi"), std::string("w")}); },
       "call 998 SendChat from 1"},
  };
  for (const Case& c : cases) {
    log_.clear();
    c.send();
    Run(0.2);
    EXPECT_FALSE(guest.events.Has(c.relayed)) << c.name;
    EXPECT_TRUE(Logged("not valid UTF-8 or holds control characters")) << c.name;
  }
  log_.clear();
  host.client->SetLobbyKeys({"rm\xff"});
  Run(0.2);
  EXPECT_TRUE(Logged("refused lobby keys from Host: not valid UTF-8")) << log_.size();

  // Clean texts of any script still pass, and a room made with an unclean one is refused.
  host.client->SetRoomProperties({{"rm", std::string("Café 東京")}});
  host.client->Call(998, "SendChat", CallTarget::All, {1, std::string("héllo"), std::string("w")});
  Run(0.2);
  EXPECT_TRUE(guest.events.Has("room rm='Café 東京'"));
  EXPECT_TRUE(guest.events.Has("call 998 SendChat from 1"));
  Peer& other = AddPeer("Other", "10.0.0.8");
  Run(0.3);
  other.client->CreateRoom({4, "", {{"rm", cut}}, {"rm"}});
  Run(0.3);
  EXPECT_FALSE(other.client->InRoom());
  EXPECT_TRUE(Logged("refused a room from Other: not valid UTF-8"));
}

TEST_F(RoomServerLimitsTest, AStreamFloodCountsTowardTheCutOffAndOnlyKnownThingsAreSpawned) {
  RoomPolicy policy;
  policy.spawnFolders = {"Cars/"};
  server_->SetPolicy(policy);
  Peer& host = AddPeer("Host");
  Peer& guest = AddPeer("Guest", "10.0.0.7");
  Run(0.3);
  host.client->CreateRoom({4, "", {}, {}});
  Run(0.3);
  guest.client->JoinRoom(host.client->Room().name, "");
  Run(0.3);
  for (const char* path : {"UI/MainMenu", "Cars/../UI/MainMenu", "Cars/"}) host.client->Instantiate(path, {});
  host.client->Instantiate("Cars/Car", {});
  Run(0.3);
  EXPECT_TRUE(guest.events.Has("object 1001 Cars/Car of 1"));
  EXPECT_TRUE(Logged("refused an object from Host: not a thing the game spawns"));

  // At the allowed rate streams pass and nobody is cut; a flood past it is cut off.
  for (int i = 0; i < 10; ++i) {
    host.client->SendStream(1001, Bytes(8, 1));
    Run(0.1);
  }
  EXPECT_TRUE(host.client->InRoom());
  for (int i = 0; i < 200; ++i) host.client->SendStream(1001, Bytes(8, 2));
  Run(0.5);
  EXPECT_FALSE(host.client->IsConnectedAndReady());
  EXPECT_TRUE(Logged("cut off Host: too many refusals"));
  EXPECT_TRUE(guest.client->InRoom());
}

// A full server of connections yet to say hello: the newcomer's place is taken from the address
// that has the most of them, not from a lone one still shaking hands, though it came first.
TEST_F(RoomServerLimitsTest, AFullServerMakesRoomFromTheAddressWithTheMostSilentConnections) {
  limits_.connections = 4;
  server_->SetLimits(limits_);
  std::vector<std::unique_ptr<ClientTransport>> silent;
  for (const char* from : {"10.0.0.5", "10.0.0.9", "10.0.0.9", "10.0.0.9"}) {
    silent.push_back(net_->NewClient(from));
    silent.back()->Connect("eu");
    Run(0.1);
  }
  ASSERT_EQ(server_->ConnectionCount(), 4);
  Peer& newcomer = AddPeer("Newcomer", "10.0.0.6");
  Run(0.3);
  EXPECT_TRUE(newcomer.client->IsConnectedAndReady());
  EXPECT_TRUE(Logged("making room for 10.0.0.6 (from 10.0.0.9)"));
  EXPECT_FALSE(Logged("(from 10.0.0.5)"));
  EXPECT_EQ(server_->ConnectionCount(), 4);
}

TEST_F(RoomServerLimitsTest, AFullServerMakesRoomForANewAddress) {
  limits_.connections = 4;
  server_->SetLimits(limits_);
  // Three silent connections and a player from two addresses fill it.
  std::vector<std::unique_ptr<ClientTransport>> silent;
  for (int i = 0; i < 3; ++i) {
    silent.push_back(net_->NewClient("10.0.0.9"));
    silent.back()->Connect("eu");
    Run(0.1);
  }
  Peer& first = AddPeer("First", "10.0.0.7");
  Run(0.3);
  ASSERT_EQ(server_->ConnectionCount(), 4);
  // One more from a held address is turned away; a newcomer takes a silent one's place.
  Peer& more = AddPeer("More", "10.0.0.7");
  Peer& newcomer = AddPeer("Newcomer", "10.0.0.5");
  Run(0.3);
  EXPECT_FALSE(more.client->IsConnectedAndReady());
  EXPECT_TRUE(newcomer.client->IsConnectedAndReady());
  EXPECT_TRUE(first.client->IsConnectedAndReady());
  EXPECT_TRUE(Logged("refused connection from 10.0.0.7: server full"));
  EXPECT_TRUE(Logged("making room for 10.0.0.5 (from 10.0.0.9)"));
  EXPECT_EQ(server_->ConnectionCount(), 4);
  // With none silent left, the address that holds the most gives one up.
  Peer& late = AddPeer("Late", "10.0.0.6");
  Run(0.3);
  EXPECT_TRUE(late.client->IsConnectedAndReady());
  EXPECT_TRUE(first.client->IsConnectedAndReady());
  EXPECT_TRUE(newcomer.client->IsConnectedAndReady());
}

}  // namespace
