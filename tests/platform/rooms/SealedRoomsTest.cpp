/*
 * Tests rooms whose traffic is sealed and whose players are admitted by signed tickets. A message
 * goes from RoomClient through the sealing transport to Wire, which sees only what crosses the
 * network, and on to a server that runs over its own sealed transport. The server key is pinned in
 * the address a client connects to, while a separate backend key signs the tickets. Tickets and
 * key files are also tested alone, without a server.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/rooms/InProcessTransport.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomKeys.h"
#include "platform/rooms/RoomServer.h"
#include "platform/rooms/RoomTicket.h"
#include "platform/rooms/SecureTransport.h"
#include "tests/support/InProcessRoomServerTest.h"
#include "tests/support/RoomTestPeer.h"

using namespace rooms;
using testing_rooms::RecordingListener;

namespace {

// Tickets are issued and checked against this one fixed time, so the expiry cases do not depend on
// the machine's clock.
constexpr std::int64_t kNow = 1'900'000'000;

// Sits under a client's sealing: keeps every byte that crosses the network both ways and can
// send one of its datagrams again, as someone on the path could.
class Wire final : public ClientTransport {
 public:
  explicit Wire(std::unique_ptr<ClientTransport> inner) : inner_(std::move(inner)) {}
  bool Connect(const std::string& a) override { return inner_->Connect(a); }
  // Records the message before passing it on. As Wire lies below the sealing, what it keeps is
  // what the network carries, and the channel is kept with it so that a replay uses the same one.
  void Send(Channel c, const Bytes& d) override {
    sent.push_back({c, d});
    all.insert(all.end(), d.begin(), d.end());
    inner_->Send(c, d);
  }
  void Disconnect() override { inner_->Disconnect(); }
  void Poll(std::vector<TransportEvent>& out) override {
    const std::size_t from = out.size();
    inner_->Poll(out);
    for (std::size_t i = from; i < out.size(); ++i) all.insert(all.end(), out[i].data.begin(), out[i].data.end());
  }
  bool Saw(const std::string& text) const { return std::search(all.begin(), all.end(), text.begin(), text.end()) != all.end(); }
  // Goes straight to the inner transport, so the bytes are not sealed anew and no entry is added
  // to sent. Positions found before a replay stay right after it; the index must lie within sent.
  void Replay(std::size_t index) { inner_->Send(sent[index].first, sent[index].second); }
  std::vector<std::pair<Channel, Bytes>> sent;
  Bytes all;

 private:
  std::unique_ptr<ClientTransport> inner_;
};

// The wire pointer does not own anything: the Wire belongs to the sealing transport and lives only
// as long as that does.
struct Player {
  Wire* wire = nullptr;
  std::unique_ptr<SecureClientTransport> transport;
  std::unique_ptr<RoomClient> client;
  RecordingListener events;
};

class SealedRoomsTest : public testing_rooms::InProcessRoomServerTest {
 protected:
  // The base is built first and provides the plain server transport. Members follow in the order
  // they are declared, so the server key exists before the sealed transport that takes it.
  SealedRoomsTest()
      : InProcessRoomServerTest({0.01, 0.03, 0.0, 3}),
        serverKey_(*NewSigningKey()),
        backendKey_(*NewSigningKey()),
        sealed_(*serverTransport_, serverKey_) {
    // The server of the fixture listens on the plain transport: this one goes over it.
    server_ = std::make_unique<RoomServer>(sealed_, clock_, [this](std::string_view l) { log_.emplace_back(l); });
    server_->RequireTickets(backendKey_.publicKey, [] { return kNow; });
  }

  std::string Ticket(const std::string& id, const std::string& name, std::int64_t expires = kNow + 600) const {
    return IssueRoomTicket(backendKey_, {id, name, expires});
  }
  // The part after the # is the server's public key as text; the client goes on only with a server
  // that proves it holds that key.
  std::string Pinned() const { return "eu#" + KeyText(serverKey_.publicKey); }

  Player& Join(const std::string& address, const std::string& nickname, const std::string& userId, const std::string& ticket) {
    auto p = std::make_unique<Player>();
    auto wire = std::make_unique<Wire>(net_->NewClient());
    // Taken before the move below, after which the local owner is empty.
    p->wire = wire.get();
    p->transport = std::make_unique<SecureClientTransport>(std::move(wire));
    p->client = std::make_unique<RoomClient>(*p->transport, clock_);
    p->client->AddListener(&p->events);
    p->client->Connect(address, nickname, userId, "3.00", {}, ticket);
    players_.push_back(std::move(p));
    return *players_.back();
  }

  void Run(double seconds) {
    RunFrames(seconds, players_, [](Player& p) { p.client->Pump(); });
  }

  SigningKey serverKey_;
  SigningKey backendKey_;
  SecureServerTransport sealed_;
  std::vector<std::unique_ptr<Player>> players_;
};

TEST(RoomTicketTest, OnlyTheBackendsUnexpiredSignatureIsValid) {
  const SigningKey backend = *NewSigningKey();
  const SigningKey other = *NewSigningKey();
  const std::string good = IssueRoomTicket(backend, {"P1", "Ada", kNow + 60});
  std::string flipped = good;
  // Swaps one character for another that is also valid base64. The ticket can still be decoded and
  // fails on its signature, which is why Forged is expected and not Malformed.
  flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
  struct Case {
    std::string ticket;
    TicketCheck check;
  };
  // A ticket that expires exactly now is already expired, while one with 60 left is valid. Text
  // added behind a good ticket counts as forged; empty, undecodable or overlong text is malformed.
  const std::vector<Case> cases = {
      {good, TicketCheck::Valid},
      {IssueRoomTicket(other, {"P1", "Ada", kNow + 60}), TicketCheck::Forged},
      {flipped, TicketCheck::Forged},
      {IssueRoomTicket(backend, {"P1", "Ada", kNow}), TicketCheck::Expired},
      {good + "AAAA", TicketCheck::Forged},
      {"", TicketCheck::Malformed},
      {"not base64!", TicketCheck::Malformed},
      {std::string(2000, 'A'), TicketCheck::Malformed},
  };
  for (const Case& c : cases) {
    RoomTicketClaims claims;
    EXPECT_EQ(CheckRoomTicket(c.ticket, backend.publicKey, kNow, claims), c.check) << c.ticket;
    if (c.check == TicketCheck::Valid) {
      EXPECT_EQ(claims.playerId, "P1");
      EXPECT_EQ(claims.name, "Ada");
    }
  }
}

TEST(RoomKeysTest, AKeyFileIsMadeOnceForItsOwnerAndReadBack) {
  // The process id keeps test runs that go on at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("room-keys-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string error;
  const auto made = LoadOrCreateKeyFile(dir / "server.key", error);
  ASSERT_TRUE(made) << error;
  EXPECT_EQ(std::filesystem::status(dir / "server.key").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // The second call finds the file and must return the same key; a new one at each start would
  // break every address that pins the old one.
  const auto read = LoadOrCreateKeyFile(dir / "server.key", error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->publicKey, made->publicKey);
  EXPECT_EQ(ParseKeyText(KeyText(made->publicKey)), made->publicKey);
  // The temporary stream is closed at the end of this statement, so the text is on file before it
  // is read. The line break after the key must not disturb the reading.
  std::ofstream(dir / "public.txt") << KeyText(made->publicKey) << "\n";
  EXPECT_EQ(ReadPublicKey((dir / "public.txt").string(), error), made->publicKey);
  std::ofstream(dir / "broken.key") << "nothing here\n";
  // A file that exists but holds no key is an error and is not answered with a newly made key.
  EXPECT_FALSE(LoadOrCreateKeyFile(dir / "broken.key", error));
  EXPECT_FALSE(ParseKeyText("short"));
  std::filesystem::remove_all(dir);
}

TEST_F(SealedRoomsTest, TheTicketsPlayerIsWhatOthersSeeAndNoOneElseGetsIn) {
  Player& ada = Join(Pinned(), "Ada", "P1", Ticket("P1", "Ada"));
  // A client that names itself otherwise is still the ticket's player.
  Player& bruno = Join(Pinned(), "Mallory", "", Ticket("P2", "Bruno"));
  struct Refused {
    std::string nickname, userId, ticket, reason;
  };
  const std::vector<Refused> refused = {
      {"Ada", "P1", "", "a room ticket is required"},
      {"Ada", "P1", IssueRoomTicket(*NewSigningKey(), {"P1", "Ada", kNow + 600}), "not signed by the backend"},
      {"Ada", "P1", Ticket("P1", "Ada", kNow - 1), "expired room ticket"},
      {"Ada", "P1", Ticket("P3", "Carla"), "the user id is not the room ticket's"},
  };
  std::vector<Player*> others;
  for (const Refused& r : refused) others.push_back(&Join(Pinned(), r.nickname, r.userId, r.ticket));
  Run(0.5);
  for (std::size_t i = 0; i < refused.size(); ++i) {
    EXPECT_TRUE(others[i]->events.Has("disconnected DisconnectByServerLogic")) << i;
    EXPECT_NE(others[i]->client->RefusalReason().find(refused[i].reason), std::string::npos) << others[i]->client->RefusalReason();
  }
  // Six clients tried to connect, and only Ada and Bruno are left.
  EXPECT_EQ(server_->ConnectionCount(), 2);
  ASSERT_TRUE(ada.events.Has("connected"));
  ada.client->CreateRoom({4, "", {}, {}});
  Run(0.3);
  bruno.client->JoinRoom(ada.client->Room().name, "");
  Run(0.3);
  ASSERT_TRUE(ada.client->InRoom() && bruno.client->InRoom());
  const RoomPlayer* seen = ada.client->Player(bruno.client->LocalActor());
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->nickname, "Bruno");
  EXPECT_EQ(seen->userId, "P2");
  EXPECT_EQ(bruno.client->Player(ada.client->LocalActor())->userId, "P1");
  // Tickets are never logged.
  for (const std::string& line : log_) EXPECT_EQ(line.find(Ticket("P1", "Ada").substr(0, 20)), std::string::npos) << line;
}

// One ticket's player holds a bounded share of the server however many addresses it comes from.
TEST_F(SealedRoomsTest, OneTicketHoldsAtMostItsPlayersConnectionsAndRooms) {
  ServerLimits limits;
  // Only the room limit is changed here. The limit on connections stays at its default, which lets
  // two of one player in and refuses the third.
  limits.roomsPerPlayer = 1;
  server_->SetLimits(limits);
  const std::string ticket = Ticket("P1", "Ada");
  Player& first = Join(Pinned(), "Ada", "P1", ticket);
  Player& second = Join(Pinned(), "Ada", "P1", ticket);
  Run(0.5);
  ASSERT_TRUE(first.events.Has("connected") && second.events.Has("connected"));
  Player& third = Join(Pinned(), "Ada", "P1", ticket);
  Run(0.5);
  EXPECT_TRUE(third.events.Has("disconnected DisconnectByServerLogic"));
  EXPECT_NE(third.client->RefusalReason().find("connected too many times"), std::string::npos) << third.client->RefusalReason();
  EXPECT_TRUE(Logged("refused a connection: too many connections of one player (Ada, from "));
  EXPECT_EQ(server_->ConnectionCount(), 2);
  // Its rooms too, whichever connection makes them.
  first.client->CreateRoom({4, "", {}, {}});
  Run(0.3);
  ASSERT_TRUE(first.client->InRoom());
  // This connection has made no room itself, but its ticket names the same player as the first,
  // whose one room is already used up.
  second.client->CreateRoom({4, "", {}, {}});
  Run(0.3);
  EXPECT_FALSE(second.client->InRoom());
  EXPECT_EQ(server_->RoomCount(), 1);
  // A place given back is there for it again.
  first.client->Disconnect();
  Run(0.5);
  Player& again = Join(Pinned(), "Ada", "P1", ticket);
  Run(0.5);
  EXPECT_TRUE(again.events.Has("connected"));
}

TEST_F(SealedRoomsTest, TheWireHoldsNoPasswordChatOrRecord) {
  Player& ada = Join(Pinned(), "Ada", "P1", Ticket("P1", "Ada"));
  Player& bruno = Join(Pinned(), "Bruno", "P2", Ticket("P2", "Bruno"));
  Run(0.3);
  ada.client->CreateRoom({4, "hunter2-secret", {{"rm", std::string("Ada Room")}}, {"rm"}});
  Run(0.3);
  bruno.client->JoinRoom(ada.client->Room().name, "hunter2-secret");
  Run(0.3);
  ASSERT_TRUE(bruno.client->InRoom());
  bruno.client->Call(998, "Chat", CallTarget::All, {std::string("meet at the harbour")});
  bruno.client->SetLocalPlayerProperties({{"pd", std::string("{\"PlayerName\":\"Bruno\"}")}});
  bruno.client->SendVoice(Bytes(40, 0x5A));
  Run(0.3);
  // Shows that the chat line did arrive, so its absence from the wire below is due to the sealing
  // and not to a lost message.
  EXPECT_TRUE(ada.events.Has("call 998 Chat from " + std::to_string(bruno.client->LocalActor())));
  for (Player* p : {&ada, &bruno}) {
    EXPECT_TRUE(p->transport->Sealed());
    // Wire keeps both directions, so this covers the texts as their author sent them and as the
    // server passed them on.
    for (const char* text : {"hunter2-secret", "meet at the harbour", "PlayerName", "Ada Room", "Bruno"}) {
      EXPECT_FALSE(p->wire->Saw(text)) << text;
    }
  }
}

TEST_F(SealedRoomsTest, AWrongPinnedKeyOrAPlainClientDoesNotConnect) {
  // The ticket is good and only the pinned key is wrong, so the refusal can come from the key
  // alone.
  Player& wrong = Join("eu#" + KeyText(NewSigningKey()->publicKey), "Ada", "P1", Ticket("P1", "Ada"));
  Player& plain = Join("eu", "Bruno", "P2", Ticket("P2", "Bruno"));
  Player& notAKey = Join("eu#nonsense", "Carla", "P3", Ticket("P3", "Carla"));
  Run(0.5);
  EXPECT_TRUE(wrong.events.Has("disconnected ExceptionOnConnect"));
  EXPECT_FALSE(wrong.events.Has("connected"));
  // The ticket went nowhere: the client sends nothing before the server proved its key.
  EXPECT_FALSE(wrong.wire->Saw(Ticket("P1", "Ada")));
  // Without a pinned key the client does reach the server, which refuses it with a reason. With a
  // wrong or unreadable key the client gives up by itself, hence the different event above.
  EXPECT_TRUE(plain.events.Has("disconnected DisconnectByServerLogic"));
  EXPECT_NE(plain.client->RefusalReason().find("its key must be pinned"), std::string::npos);
  EXPECT_TRUE(notAKey.events.Has("disconnected ExceptionOnConnect"));
  EXPECT_EQ(server_->ConnectionCount(), 0);
}

TEST_F(SealedRoomsTest, ReplayedMessagesAreRejected) {
  Player& ada = Join(Pinned(), "Ada", "P1", Ticket("P1", "Ada"));
  Player& bruno = Join(Pinned(), "Bruno", "P2", Ticket("P2", "Bruno"));
  Run(0.3);
  ada.client->CreateRoom({4, "", {}, {}});
  Run(0.3);
  bruno.client->JoinRoom(ada.client->Room().name, "");
  Run(0.3);
  // A voice frame sent again reaches nobody twice.
  bruno.client->SendVoice(Bytes(40, 0x5A));
  Run(0.2);
  int heard = 0;
  struct Voice final : RoomListener {
    int& heard;
    explicit Voice(int& h) : heard(h) {}
    void OnVoice(int, const Bytes&) override { ++heard; }
  } voice(heard);
  ada.client->AddListener(&voice);
  // The voice frame should be the last message Bruno sent; the channel check below stops the test
  // if something reliable came after it.
  const std::size_t frame = bruno.wire->sent.size() - 1;
  ASSERT_EQ(bruno.wire->sent[frame].first, Channel::Unreliable);
  bruno.wire->Replay(frame);
  Run(0.2);
  EXPECT_EQ(heard, 0);
  EXPECT_GE(sealed_.RejectedCount(), 1u);
  // A reliable message sent again means someone tampers with the connection: it is cut.
  std::size_t reliable = bruno.wire->sent.size() - 1;
  while (bruno.wire->sent[reliable].first != Channel::Reliable) --reliable;
  bruno.wire->Replay(reliable);
  Run(0.3);
  EXPECT_FALSE(bruno.client->InRoom());
  EXPECT_EQ(server_->ConnectionCount(), 1);
  // The listener is a local of this test while the client lives on in the fixture, so it is taken
  // off before it goes out of scope.
  ada.client->RemoveListener(&voice);
}

}  // namespace
