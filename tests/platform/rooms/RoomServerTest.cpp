/*
 * Exercises a room server end to end through real room clients that share one process and one
 * clock. A test's call goes from a RoomClient through a recording wrapper into the in-process
 * network, and what the server answers surfaces as text entries in the peer's listener once the
 * client is pumped. Calls on a client therefore show their effect on others only after Run has
 * advanced the frames. Room builds the usual starting point, in which actor numbers follow join
 * order: the host is 1, then 2, 3 and so on, and the expected event strings rely on that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/rooms/InProcessTransport.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomServer.h"
#include "servers/rooms/GameRoomPolicy.h"
#include "tests/support/InProcessRoomServerTest.h"
#include "tests/support/RoomTestPeer.h"

using namespace rooms;
using testing_rooms::RecordingListener;

namespace {

// Keeps every byte a client receives, to show what never reaches it.
class RecordingTransport final : public ClientTransport {
 public:
  explicit RecordingTransport(std::unique_ptr<ClientTransport> inner) : inner_(std::move(inner)) {}
  bool Connect(const std::string& a) override { return inner_->Connect(a); }
  void Send(Channel c, const Bytes& d) override { inner_->Send(c, d); }
  void Disconnect() override { inner_->Disconnect(); }
  // The caller's vector may already hold events, so only those the inner transport appended, from
  // the old size on, are recorded. Otherwise earlier data would be stored a second time.
  void Poll(std::vector<TransportEvent>& out) override {
    const std::size_t from = out.size();
    inner_->Poll(out);
    for (std::size_t i = from; i < out.size(); ++i) received.insert(received.end(), out[i].data.begin(), out[i].data.end());
  }
  // Searches the received messages as one run of bytes, so a text is found wherever it lies inside
  // a message. What this client sent itself is not part of it.
  bool Saw(const std::string& text) const {
    return std::search(received.begin(), received.end(), text.begin(), text.end()) != received.end();
  }
  // Gives tests the transport under the recorder, to send hand-made bytes past RoomClient or to
  // name the connection to the network.
  ClientTransport& Inner() { return *inner_; }
  Bytes received;

 private:
  std::unique_ptr<ClientTransport> inner_;
};

// The client keeps using the transport it was built on, so the transport is declared first and is
// destroyed after the client.
struct Peer {
  std::unique_ptr<RecordingTransport> transport;
  std::unique_ptr<RoomClient> client;
  RecordingListener events;
};

class RoomServerTest : public testing_rooms::InProcessRoomServerTest {
 protected:
  // The started key and the two call names are set before the game rules are added on top, and the
  // policy is in place before any peer connects.
  RoomServerTest() : InProcessRoomServerTest({0.02, 0.06, 0.0, 7}) {
    RoomPolicy policy;
    policy.startedKey = "GameStarted";
    policy.startCall = "Start";
    policy.loadedCall = "Loaded";
    servers::AddGameRules(policy);
    server_->SetPolicy(policy);
  }

  // Only starts the connection; a Run must follow before the peer counts as connected. The
  // returned reference stays good as more peers are added, because the vector moves the owning
  // pointers and not the peers.
  Peer& AddPeer(const std::string& nickname, const std::string& version = "3.00") {
    auto p = std::make_unique<Peer>();
    p->transport = std::make_unique<RecordingTransport>(net_->NewClient());
    p->client = std::make_unique<RoomClient>(*p->transport, clock_);
    p->client->AddListener(&p->events);
    p->client->Connect("eu", nickname, "id-" + nickname, version);
    peers_.push_back(std::move(p));
    return *peers_.back();
  }

  // Pumps every peer's client as the frames pass. Without the pump, answers from the server would
  // not reach the listeners.
  void Run(double seconds) {
    RunFrames(seconds, peers_, [](Peer& p) { p.client->Pump(); });
  }

  // A connected peer in the lobby.
  Peer& Lobby(const std::string& nickname) {
    // The first run lets the connection complete before the lobby is asked for, the second lets
    // the lobby answer arrive.
    Peer& p = AddPeer(nickname);
    Run(0.3);
    p.client->JoinLobby();
    Run(0.3);
    return p;
  }

  // The master in a new room and `others` joined to it, in order.
  std::vector<Peer*> Room(int others, const std::string& password = "") {
    // Room(2) yields Host, P2 and P3 as actors 1, 2 and 3, so the nicknames match the actor
    // numbers; Room(0) yields the host alone. The room takes four players, which leaves one seat
    // after Room(2).
    std::vector<Peer*> out{&Lobby("Host")};
    out[0]->client->CreateRoom({4, password, {{"rm", std::string("Host Room")}}, {"rm", "pw", "map", "gm"}});
    Run(0.3);
    // The name is read back from the host's client after the run, since the test does not choose
    // one itself.
    const std::string name = out[0]->client->Room().name;
    for (int i = 0; i < others; ++i) {
      Peer& p = Lobby(std::string("P").append(std::to_string(i + 2)));
      p.client->JoinRoom(name, password);
      Run(0.3);
      out.push_back(&p);
    }
    return out;
  }

  std::vector<std::unique_ptr<Peer>> peers_;
};

TEST_F(RoomServerTest, ConnectsOnceCountsConnectionsAndPings) {
  Peer& a = AddPeer("Alice");
  a.client->Connect("eu", "Alice", "x", "3.00");  // repeated: nothing new
  Peer& b = AddPeer("Bob");
  Run(2.0);
  EXPECT_EQ(a.events.Count("connected"), 1);
  EXPECT_TRUE(b.events.Has("connected"));
  // Alice's repeated Connect adds no connection: two peers give two, not three.
  EXPECT_EQ(server_->ConnectionCount(), 2);
  EXPECT_EQ(a.client->CountOfPlayers(), 2);
  EXPECT_GE(a.client->Ping(), 40);
  EXPECT_LE(a.client->Ping(), 130);
  // The client's server clock stays within a round trip of the server's.
  EXPECT_LE(std::abs(a.client->ServerTimestamp() - server_->ServerTime()), 130);
  a.client->Disconnect();
  // The state changes within the call, but the listener hears of it only from a later pump. The
  // run below also gives the server time to drop its count from two to one.
  EXPECT_TRUE(a.client->State() == ClientState::Disconnected);
  EXPECT_FALSE(a.events.Has("disconnected DisconnectByClientLogic"));  // never inside the call
  Run(0.5);
  EXPECT_TRUE(a.events.Has("disconnected DisconnectByClientLogic"));
  EXPECT_EQ(server_->ConnectionCount(), 1);
}

TEST_F(RoomServerTest, NicknamesAreCheckedAndInvalidOnesRefusedWithAReason) {
  struct Case {
    std::string nickname;
    bool accepted;
  };
  // Length is counted in code points: 30 letters pass, 31 fail, and 30 two-byte characters pass
  // despite their 60 bytes. The refused rest are an empty name, a control character, bytes that
  // cannot occur in UTF-8, a line separator, and zero-width characters alone or in front of
  // visible text.
  const std::vector<Case> cases = {
      {std::string(30, 'a'), true},
      {std::string(31, 'a'), false},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
       true},  // 30 code points, 60 bytes
      {"", false},
      {"bad\nname", false},
      {"\xFF\xFE", false},
      {"two\u2028lines", false},
      {"\u200B\u200B", false},
      {"\uFEFFAda", false},
  };
  std::vector<Peer*> ps;
  for (const auto& c : cases) ps.push_back(&AddPeer(c.nickname));
  Run(0.5);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    // The three checks must agree for each name: an accepted one connects and has no refusal
    // reason, a refused one is disconnected by the server and has one.
    EXPECT_EQ(ps[i]->events.Has("connected"), cases[i].accepted);
    EXPECT_EQ(ps[i]->events.Has("disconnected DisconnectByServerLogic"), !cases[i].accepted);
    EXPECT_EQ(ps[i]->client->RefusalReason().empty(), cases[i].accepted);
  }
}

TEST_F(RoomServerTest, NewRoomIsListedOpenWithEmptyLockAndOnlyToItsVersion) {
  Peer& host = Lobby("Host");
  Peer& same = Lobby("Same");
  Peer& old = AddPeer("Old", "2.00");
  Run(0.3);
  old.client->JoinLobby();
  // Of the four lobby keys named here only rm gets a value from the host, while GameStarted gets a
  // value but is not a lobby key.
  host.client->CreateRoom({4, "", {{"rm", std::string("Host Room")}, {"GameStarted", false}}, {"rm", "pw", "map", "gm"}});
  Run(0.5);
  ASSERT_TRUE(host.client->InRoom());
  ASSERT_EQ(same.events.lastList.size(), 1u);
  const RoomInfo& r = same.events.lastList[0];
  EXPECT_TRUE(r.open);
  EXPECT_TRUE(r.visible);
  EXPECT_EQ(r.playerCount, 1);
  EXPECT_EQ(r.maxPlayers, 4);
  // The listing holds rm and a pw the host did not set, empty because the room has no password.
  // The keys map and gm have no value yet and are left out, and GameStarted is left out because it
  // is not a lobby key.
  EXPECT_EQ(r.properties, (PropertyTable{{"rm", std::string("Host Room")}, {"pw", std::string("")}}));
  EXPECT_TRUE(old.events.lastList.empty());
  // Knowing the exact name does not help a client of another version: it gets the same NotFound as
  // for a room that does not exist.
  old.client->JoinRoom(host.client->Room().name, "");
  Run(0.3);
  EXPECT_EQ(old.events.failures, std::vector<RoomError>{RoomError::NotFound});
}

TEST_F(RoomServerTest, PasswordIsCheckedByTheServerAndNeverSent) {
  auto ps = Room(0, "s3cret-pass");
  Peer& host = *ps[0];
  ASSERT_TRUE(host.client->InRoom());
  EXPECT_TRUE(host.client->Room().open);  // created open: the server checks the password
  const std::string name = host.client->Room().name;
  Peer& wrong = Lobby("Wrong");
  Peer& right = Lobby("Right");
  Peer& none = Lobby("None");
  wrong.client->JoinRoom(name, "guess");
  // No password at all is answered like a wrong one, so both clients end with the same error.
  none.client->JoinRoom(name, "");
  Run(0.3);
  right.client->JoinRoom(name, "s3cret-pass");
  Run(0.3);
  EXPECT_EQ(wrong.events.failures, std::vector<RoomError>{RoomError::WrongPassword});
  EXPECT_EQ(none.events.failures, std::vector<RoomError>{RoomError::WrongPassword});
  EXPECT_TRUE(right.client->InRoom());
  // Members see only a marker that a password exists, \"1\" here against the empty text of an open
  // room.
  EXPECT_EQ(std::get<std::string>(right.client->Room().properties.at("pw")), "1");
  // The master changes it; the old one no longer lets anyone in.
  host.client->SetPassword("other", false);
  Run(0.3);
  wrong.client->JoinRoom(name, "s3cret-pass");
  Run(0.3);
  EXPECT_EQ(wrong.events.failures.back(), RoomError::WrongPassword);
  // Only received bytes are recorded, so the password that Right typed and sent itself does not
  // count against it.
  for (Peer* p : {&wrong, &right, &none}) {
    EXPECT_FALSE(p->transport->Saw("s3cret-pass"));
    EXPECT_FALSE(p->transport->Saw("other"));
  }
  for (const auto& line : log_) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST_F(RoomServerTest, WritesReachEveryoneWriterIncludedInOneOrder) {
  auto ps = Room(2);
  ps[0]->client->SetRoomProperties({{"map", 3}});
  ps[0]->client->SetRoomProperties({{"gm", std::string("RACE")}});
  ps[1]->client->SetLocalPlayerProperties({{"IsPlayerReady", true}});
  Run(0.5);
  for (Peer* p : ps) {
    // The writer is in this loop too and must see its own write come back. IndexOf has to be at
    // least 0 for map first; gm being greater then proves both that it arrived and that it came
    // second.
    const int map = p->events.IndexOf("room map=3");
    const int gm = p->events.IndexOf("room gm='RACE'");
    EXPECT_GE(map, 0);
    EXPECT_GT(gm, map);
    EXPECT_TRUE(p->events.Has("player 2 IsPlayerReady=true"));
    EXPECT_EQ(std::get<std::int32_t>(p->client->Room().properties.at("map")), 3);
  }
}

TEST_F(RoomServerTest, MasterOnlyOperationsAreRefusedFromOthers) {
  auto ps = Room(1);
  Peer& other = *ps[1];
  Peer& watcher = Lobby("Watcher");
  // Had this been obeyed, the room's lobby entry would lose its properties; the count of rm
  // further down shows that it was not.
  other.client->SetLobbyKeys({});
  other.client->SetRoomProperties({{"map", 5}});
  other.client->SetRoomProperties({{"GameStarted", false}});
  other.client->SetRoomProperties({{"pw", std::string("")}});
  other.client->SetRoomOption(RoomOption::Open, 0);
  other.client->SetPassword("mine", false);
  other.client->LoadLevelForAll(4);  // refused on the client already
  // Before the master starts the match, no one else may mark it started or report back.
  other.client->SetRoomProperties({{"GameStarted", true}});
  other.client->Call(999, "Loaded", CallTarget::Master, {});
  other.client->Call(999, "Start", CallTarget::OthersBuffered, {});
  Run(0.5);
  // These absences must be checked before the master's Start, because the same two messages from
  // actor 2 are let through afterwards.
  EXPECT_FALSE(ps[0]->events.Has("room GameStarted=true"));
  EXPECT_FALSE(ps[0]->events.Has("call 999 Loaded from 2"));
  EXPECT_FALSE(ps[0]->events.Has("call 999 Start from 2"));
  // The master's Start call is what opens the way for members: from here on the same Loaded call
  // and GameStarted=true that were refused above are accepted from actor 2.
  ps[0]->client->Call(999, "Start", CallTarget::OthersBuffered, {});
  Run(0.3);
  other.client->Call(999, "Loaded", CallTarget::Master, {});
  other.client->SetRoomProperties({{"GameStarted", true}});
  ps[0]->client->SetRoomOption(RoomOption::MaxPlayers, 40);
  Run(0.5);
  EXPECT_FALSE(ps[0]->events.Has("room map=5"));
  EXPECT_FALSE(ps[0]->events.Has("room GameStarted=false"));
  EXPECT_TRUE(ps[0]->events.Has("room GameStarted=true"));
  EXPECT_TRUE(ps[0]->events.Has("call 999 Loaded from 2"));
  EXPECT_TRUE(ps[0]->client->Room().open);
  // The master asked for 40 seats and the server cut the number to 6. It is read on the other
  // client, so the cut value is also the one that was sent out.
  EXPECT_EQ(other.client->Room().maxPlayers, 6);
  EXPECT_TRUE(ps[0]->events.loads.empty());
  EXPECT_GE(server_->DroppedCount(), 6);
  // The lobby lists the keys the master names, and only those.
  ASSERT_EQ(watcher.events.lastList.size(), 1u);
  EXPECT_EQ(watcher.events.lastList[0].properties.count("rm"), 1u);
  // The property named secret is set but not named as a lobby key, so it must stay out of the
  // listing. The key pw drops out too, as the new key list no longer names it.
  ps[0]->client->SetRoomProperties({{"map", 3}, {"secret", std::string("x")}});
  ps[0]->client->SetLobbyKeys({"rm", "map"});
  Run(0.5);
  ASSERT_EQ(watcher.events.lastList.size(), 1u);
  EXPECT_EQ(watcher.events.lastList[0].properties,
            (PropertyTable{{"rm", std::string("Host Room")}, {"map", 3}}));
}

TEST_F(RoomServerTest, CallsCarryTheServerStampedSenderAndBufferedOnesReachJoiners) {
  auto ps = Room(1);
  // Both calls reach P2, who is already in the room, but the buffer keeps one per view and name. A
  // later joiner therefore gets a single call, with the argument 8.
  ps[0]->client->Call(999, "RPC_LoadGameOthers", CallTarget::OthersBuffered, {7});
  ps[0]->client->Call(999, "RPC_LoadGameOthers", CallTarget::OthersBuffered, {8});  // replaces the 7
  ps[1]->client->Call(999, "RPC_LoadedGameScene", CallTarget::Master, {});
  // The first object of actor 2 gets the number 2001, which the checks below use to follow it
  // through creation, replay and removal.
  ps[1]->client->Instantiate("Cars/Car", {1.0f, 2.0f});
  Run(0.5);
  EXPECT_EQ(ps[1]->events.Count("call 999 RPC_LoadGameOthers from 1"), 2);
  EXPECT_FALSE(ps[0]->events.Has("call 999 RPC_LoadGameOthers from 1"));
  EXPECT_TRUE(ps[0]->events.Has("call 999 RPC_LoadedGameScene from 2"));
  EXPECT_FALSE(ps[1]->events.Has("call 999 RPC_LoadedGameScene from 2"));
  EXPECT_TRUE(ps[0]->events.Has("object 2001 Cars/Car of 2"));

  Peer& late = Lobby("Late");
  late.client->JoinRoom(ps[0]->client->Room().name, "");
  Run(0.5);
  ASSERT_EQ(late.events.Count("call 999 RPC_LoadGameOthers from 1"), 1);
  EXPECT_EQ(std::get<std::int32_t>(late.events.calls.at(0).at(0)), 8);
  EXPECT_TRUE(late.events.Has("object 2001 Cars/Car of 2"));

  // A leaver's objects and calls go, and are never replayed.
  ps[1]->client->LeaveRoom();
  Run(0.5);
  EXPECT_TRUE(late.events.Has("destroyed 2001"));
  Peer& later = Lobby("Later");
  later.client->JoinRoom(ps[0]->client->Room().name, "");
  Run(0.5);
  // The host's buffered call is still replayed, since its sender has stayed in the room; only what
  // belonged to P2 is gone.
  EXPECT_TRUE(later.events.Has("call 999 RPC_LoadGameOthers from 1"));
  EXPECT_FALSE(later.events.Has("object 2001 Cars/Car of 2"));
}

TEST_F(RoomServerTest, LeaveIsSeenAtOnceTheSeatHeldAndTheMasterPassesToTheLowestActor) {
  auto ps = Room(2);
  // Three seats for three players makes the room full, so that a seat held for a leaver decides
  // whether the newcomer gets in.
  ps[0]->client->SetRoomOption(RoomOption::MaxPlayers, 3);
  Run(0.3);
  const std::string name = ps[0]->client->Room().name;
  ps[0]->client->LeaveRoom();
  Run(0.3);
  EXPECT_TRUE(ps[0]->events.Has("left room"));
  for (Peer* p : {ps[1], ps[2]}) {
    EXPECT_TRUE(p->events.Has("player left 1"));
    EXPECT_TRUE(p->events.Has("master 2"));
  }
  EXPECT_TRUE(ps[1]->client->IsMaster());
  Peer& newcomer = Lobby("New");
  newcomer.client->JoinRoom(name, "");
  Run(0.3);
  // Only two players are left in a room for three, yet the join fails as Full: the seat of the
  // host who left still counts.
  EXPECT_EQ(newcomer.events.failures, std::vector<RoomError>{RoomError::Full});
  Run(15.0);
  newcomer.client->JoinRoom(name, "");
  Run(0.3);
  EXPECT_TRUE(newcomer.client->InRoom());
  // Actor numbers are not used again. Numbers 1 to 3 were given out, 1 has left, and the newcomer
  // still becomes 4; its failed attempt used up no number.
  EXPECT_EQ(newcomer.client->LocalActor(), 4);
}

TEST_F(RoomServerTest, AnEmptyRoomIsListedOnceAsRemoved) {
  Peer& watcher = Lobby("Watcher");
  auto ps = Room(0);
  Run(0.3);
  ASSERT_EQ(watcher.events.lastList.size(), 1u);
  ps[0]->client->LeaveRoom();
  Run(0.5);
  // Gone from the lists at once, then named once as removed after the empty room's life.
  Run(1.0);
  std::vector<RoomInfo> list = watcher.events.lastList;
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(list[0].removed);
  ps[0]->client->JoinLobby();
  Run(0.5);
  // The removal was already announced to those in the lobby, so someone entering afterwards gets
  // an empty list instead of a removed entry.
  EXPECT_TRUE(ps[0]->events.lastList.empty());
  EXPECT_GE(ps[0]->events.Count("lobby"), 2);
}

TEST_F(RoomServerTest, KicksComeOnlyFromTheMasterAndAStayingVictimIsRemoved) {
  auto ps = Room(2);
  ps[1]->client->Call(999, "KickPlayer", CallTarget::All, {3});  // foreign: never relayed
  Run(0.5);
  EXPECT_FALSE(ps[2]->events.Has("call 999 KickPlayer from 2"));
  ps[0]->client->Call(999, "KickPlayer", CallTarget::All, {3});
  Run(0.5);
  EXPECT_TRUE(ps[2]->events.Has("call 999 KickPlayer from 1"));
  // With the half second above, this check falls 4.5 seconds after the master's kick and the next
  // one at 5.5. The server's patience with a victim that ignores the kick has to end between the
  // two.
  Run(4.0);
  EXPECT_TRUE(ps[2]->client->InRoom());  // ignoring it, for now
  Run(1.0);
  EXPECT_FALSE(ps[2]->client->InRoom());
  EXPECT_TRUE(ps[1]->events.Has("player left 3"));
}

TEST_F(RoomServerTest, AKickedPlayersSeatIsFreeAsItGoesALeaversIsKept) {
  auto ps = Room(2);
  ps[0]->client->SetRoomOption(RoomOption::MaxPlayers, 3);
  Run(0.3);
  const std::string name = ps[0]->client->Room().name;
  // P2 obeys its kick, P3 stays until the server removes it: each seat is free as it goes.
  Peer& late = Lobby("Late");
  Peer& later = Lobby("Later");
  // The room starts full with Host, P2 and P3. In the first pass P2 goes and Late takes the seat,
  // then leaves. In the second P3 is removed and Later takes that seat. Had a kicked player's seat
  // been held like a leaver's, both joins would fail as full.
  for (Peer* newcomer : {&late, &later}) {
    const bool obeys = newcomer == &late;
    SCOPED_TRACE(obeys ? "obeys" : "stays");
    Peer& victim = obeys ? *ps[1] : *ps[2];
    ps[0]->client->Call(999, "KickPlayer", CallTarget::All, {victim.client->LocalActor()});
    Run(0.3);
    if (obeys) victim.client->LeaveRoom();
    // A victim that obeys needs only the time for its leave to arrive; one that stays has to be
    // waited out until the server removes it.
    Run(obeys ? 0.3 : 5.5);
    ASSERT_FALSE(victim.client->InRoom());
    newcomer->client->JoinRoom(name, "");
    Run(0.3);
    EXPECT_TRUE(newcomer->client->InRoom());
    EXPECT_EQ(newcomer->events.Count("join failed"), 0);
    if (obeys) late.client->LeaveRoom();
    Run(0.3);
  }
  // Late's own leave keeps its seat for the player's time-to-live: Host, Late's seat and Later.
  ps[1]->client->JoinRoom(name, "");
  Run(0.3);
  EXPECT_FALSE(ps[1]->client->InRoom());
  EXPECT_EQ(ps[1]->events.Count("join failed"), 1);
}

TEST_F(RoomServerTest, AnOwnersKicksArriveBeforeItsLeave) {
  auto ps = Room(2);
  // There is no run between the two kicks and the leave, so they go out together. If the leave
  // overtook them, they would come from someone who is no longer the master.
  ps[0]->client->Call(999, "KickPlayer", CallTarget::All, {2});
  ps[0]->client->Call(999, "KickPlayer", CallTarget::All, {3});
  ps[0]->client->LeaveRoom();
  Run(0.5);
  const int kick = ps[2]->events.IndexOf("call 999 KickPlayer from 1");
  const int left = ps[2]->events.IndexOf("player left 1");
  ASSERT_GE(kick, 0);
  EXPECT_GT(left, kick);
  // P3 also hears the kick meant for P2, because the call goes to all and the victim is named only
  // in its argument.
  EXPECT_EQ(ps[2]->events.Count("call 999 KickPlayer from 1"), 2);
}

TEST_F(RoomServerTest, ChatSendersAreCheckedByTheServer) {
  auto ps = Room(1);
  // The first argument names the speaker. P2 is refused with no speaker, with the host's number
  // and with 257 characters, which leaves one line that passes. The host may send a line with no
  // speaker.
  ps[1]->client->Call(998, "SendChat", CallTarget::All, {std::monostate{}, std::string("forged"), std::string("red")});
  ps[1]->client->Call(998, "SendChat", CallTarget::All, {1, std::string("as host"), std::string("red")});
  ps[1]->client->Call(998, "SendChat", CallTarget::All, {2, std::string(257, 'x'), std::string("red")});
  ps[1]->client->Call(998, "SendChat", CallTarget::All, {2, std::string("hi"), std::string("white")});
  ps[0]->client->Call(998, "SendChat", CallTarget::All, {std::monostate{}, std::string("joined"), std::string("y")});
  // The full second also keeps the lines above out of the window in which the next six are
  // counted.
  Run(1.0);
  EXPECT_EQ(ps[0]->events.Count("call 998 SendChat from 2"), 1);
  EXPECT_EQ(ps[1]->events.Count("call 998 SendChat from 1"), 1);
  // Six lines within a second: the sixth is dropped.
  for (int i = 0; i < 6; ++i) ps[1]->client->Call(998, "SendChat", CallTarget::All, {2, std::string("x"), std::string("w")});
  Run(0.5);
  EXPECT_EQ(ps[0]->events.Count("call 998 SendChat from 2"), 1 + 5);
}

TEST_F(RoomServerTest, LoadForAllHoldsBackEventsUntilTheSceneIsLoaded) {
  auto ps = Room(1);
  ps[0]->client->LoadLevelForAll(4);
  ps[0]->client->SetRoomProperties({{"map", 4}});
  Run(0.5);
  EXPECT_EQ(ps[1]->events.loads, std::vector<int>{4});
  EXPECT_FALSE(ps[1]->events.Has("room map=4"));
  // The held event is delivered inside this call, as no run lies between it and the next check.
  ps[1]->client->LevelLoaded();
  EXPECT_TRUE(ps[1]->events.Has("room map=4"));

  Peer& late = Lobby("Late");
  late.client->JoinRoom(ps[0]->client->Room().name, "");
  Run(0.5);
  // A player who joins after the load was ordered is told of it too, and so ends up in the same
  // level.
  EXPECT_EQ(late.events.loads, std::vector<int>{4});
}

TEST_F(RoomServerTest, AMasterThatNeverLoadsTheLevelIsRemovedAndOneWhoLoadedTakesTheRoom) {
  // This policy replaces the fixture's as a whole and has to be set before the room is made.
  RoomPolicy policy;
  servers::AddGameRules(policy);
  policy.levelLoadedKey = "PlayerLoadedLevel";
  policy.masterLoadMs = 30000;
  server_->SetPolicy(policy);
  auto ps = Room(2);
  ps[0]->client->LoadLevelForAll(2);
  Run(0.5);
  for (Peer* p : {ps[1], ps[2]}) p->client->LevelLoaded();
  // Both members finished loading locally, but only P3 reports it through the property. That is
  // why the master passes to actor 3 here and not to the lowest actor, 2.
  ps[2]->client->SetLocalPlayerProperties({{"PlayerLoadedLevel", true}});  // the second member has loaded, the first not
  // The checks sit at 29.5 and 30.5 seconds after the load was ordered, on either side of the 30
  // second limit.
  Run(29.0);
  EXPECT_TRUE(ps[0]->client->InRoom());
  Run(1.0);
  EXPECT_FALSE(ps[0]->client->InRoom());
  EXPECT_TRUE(ps[1]->events.Has("player left 1"));
  EXPECT_TRUE(ps[2]->client->IsMaster());
  // A master that has loaded is not timed.
  Run(40.0);
  EXPECT_TRUE(ps[2]->client->InRoom());
  EXPECT_TRUE(ps[1]->client->InRoom());
}

TEST_F(RoomServerTest, AMasterThatLoadsInTimeKeepsTheRoom) {
  RoomPolicy policy;
  servers::AddGameRules(policy);
  policy.levelLoadedKey = "PlayerLoadedLevel";
  policy.masterLoadMs = 30000;
  server_->SetPolicy(policy);
  auto ps = Room(1);
  ps[0]->client->LoadLevelForAll(2);
  // The master reports after 20 seconds and the test ends at 40, well past the limit of 30, so the
  // report must have stopped the timing.
  Run(20.0);
  ps[0]->client->SetLocalPlayerProperties({{"PlayerLoadedLevel", true}});
  Run(20.0);
  EXPECT_TRUE(ps[0]->client->IsMaster());
  EXPECT_TRUE(ps[1]->client->InRoom());
}

TEST_F(RoomServerTest, StreamsReachOthersFromTheirOwnViewsOnly) {
  auto ps = Room(1);
  ps[0]->client->SendStream(1001, Bytes(200, 1));  // no such object yet
  Run(0.3);
  // The first objects of actors 1 and 2 get the numbers 1001 and 2001, so the stream on 1001 that
  // was refused above is now allowed.
  ps[0]->client->Instantiate("Cars/Car", {});
  ps[1]->client->Instantiate("Cars/Car", {});
  Run(0.3);
  ps[0]->client->SendStream(1001, Bytes(200, 1));
  ps[0]->client->SendStream(2001, Bytes(200, 1));  // not its view
  ps[0]->client->SendStream(1002, Bytes(200, 1));  // its own number, no object
  ps[0]->client->SendStream(1001, Bytes(513, 1));  // too big
  Run(0.5);
  // The same 200 bytes were sent on 1001 before and after the object existed; a count of one shows
  // that only the later stream was relayed.
  EXPECT_EQ(ps[1]->events.Count("stream 1001 from 1 200"), 1);
  EXPECT_FALSE(ps[1]->events.Has("stream 2001 from 1 200"));
  EXPECT_FALSE(ps[1]->events.Has("stream 1002 from 1 200"));
  EXPECT_FALSE(ps[0]->events.Has("stream 1001 from 1 200"));
}

TEST_F(RoomServerTest, BadMessagesAreDroppedAndAPeerCutOffAtTwenty) {
  auto ps = Room(1);
  ClientTransport& raw = ps[1]->transport->Inner();
  // Someone else's player table: refused, never relayed.
  WireWriter foreign;
  foreign.U8(static_cast<std::uint8_t>(ClientOp::SetPlayerProperties));
  foreign.I32(1);
  foreign.Table({{"pd", std::string("x")}});
  raw.Send(Channel::Reliable, foreign.Data());
  Run(0.3);
  EXPECT_FALSE(ps[0]->events.Has("player 1 pd='x'"));
  EXPECT_TRUE(ps[1]->client->InRoom());
  const std::vector<Bytes> bad = {{0xEE}, {static_cast<std::uint8_t>(ClientOp::Ping)}, {static_cast<std::uint8_t>(ClientOp::Call), 1, 2}};
  // The refused table above does not count towards the limit: together with these 19 it would make
  // 20, and the peer is still connected. The next bad message is the twentieth and cuts it off.
  for (int i = 0; i < 19; ++i) raw.Send(Channel::Reliable, bad[i % bad.size()]);
  Run(0.3);
  EXPECT_TRUE(ps[1]->client->IsConnectedAndReady());
  raw.Send(Channel::Reliable, bad[0]);
  Run(0.3);
  EXPECT_TRUE(ps[1]->events.Has("disconnected ClientTimeout"));
  EXPECT_TRUE(ps[0]->events.Has("player left 2"));
}

TEST_F(RoomServerTest, ACutOffPeerLeavesTheRoomForTheOthers) {
  auto ps = Room(1);
  // The network knows the inner transport, not the recorder around it. Cutting it means the client
  // gets no chance to send a leave, so the server has to tell the others itself.
  net_->Cut(ps[1]->transport->Inner());
  Run(0.3);
  EXPECT_TRUE(ps[1]->events.Has("disconnected ClientTimeout"));
  EXPECT_TRUE(ps[0]->events.Has("player left 2"));
}

}  // namespace
