// The room protocol on both ends and the backend's requests and replies. A room input is a
// run of messages, each a control byte, a little-endian u16 length and the message itself,
// handed in through a transport of this file on a fake clock.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/backend/BackendCore.h"
#include "platform/backend/ServiceBackendClient.h"
#include "platform/engine/Clock.h"
#include "platform/engine/World.h"
#include "platform/json/Json.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomServer.h"
#include "platform/rooms/RoomTicket.h"
#include "platform/rooms/SecureTransport.h"
#include "servers/rooms/GameRoomPolicy.h"
#include "tests/fuzz/FuzzEntries.h"

namespace fuzz {
namespace {

struct Message {
  std::uint8_t control = 0;
  rooms::Bytes data;
};

std::vector<Message> SplitMessages(std::string_view input) {
  std::vector<Message> out;
  while (input.size() >= 3) {
    Message m;
    m.control = static_cast<std::uint8_t>(input[0]);
    const std::size_t length = static_cast<std::uint8_t>(input[1]) | (static_cast<std::size_t>(static_cast<std::uint8_t>(input[2])) << 8);
    input.remove_prefix(3);
    const std::size_t taken = std::min(length, input.size());
    m.data.assign(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(taken));
    input.remove_prefix(taken);
    out.push_back(std::move(m));
  }
  return out;
}

rooms::Channel ChannelOf(std::uint8_t bits) {
  return bits % 3 == 0 ? rooms::Channel::Reliable : bits % 3 == 1 ? rooms::Channel::Sequenced : rooms::Channel::Unreliable;
}

class FakeServerTransport final : public rooms::ServerTransport {
 public:
  void Send(rooms::PeerId, rooms::Channel, const rooms::Bytes& data) override { sentBytes += data.size(); }
  void Disconnect(rooms::PeerId peer) override {
    if (open.erase(peer) > 0) pending.push_back({rooms::TransportEvent::Kind::Disconnected, peer, {}, {}});
  }
  void Poll(std::vector<rooms::TransportEvent>& out) override {
    for (auto& e : pending) out.push_back(std::move(e));
    pending.clear();
  }
  std::vector<rooms::TransportEvent> pending;
  std::set<rooms::PeerId> open;
  std::size_t sentBytes = 0;
};

class FakeClientTransport final : public rooms::ClientTransport {
 public:
  bool Connect(const std::string&) override {
    pending.push_back({rooms::TransportEvent::Kind::Connected, 0, {}, {}});
    return true;
  }
  void Send(rooms::Channel, const rooms::Bytes& data) override { sentBytes += data.size(); }
  void Disconnect() override {}
  void Poll(std::vector<rooms::TransportEvent>& out) override {
    for (auto& e : pending) out.push_back(std::move(e));
    pending.clear();
  }
  std::vector<rooms::TransportEvent> pending;
  std::size_t sentBytes = 0;
};

// Reads back what it is told, as a game's listener would.
class TouchingListener final : public rooms::RoomListener {
 public:
  explicit TouchingListener(rooms::RoomClient& client) : client_(client) {}
  void OnRoomListUpdate(const std::vector<rooms::RoomInfo>& rooms) override { seen += rooms.size(); }
  void OnJoinedRoom() override { seen += client_.Room().players.size(); }
  void OnPlayerEntered(const rooms::RoomPlayer& p) override { seen += p.nickname.size(); }
  void OnCall(int, int, const std::string& name, const rooms::Arguments& args) override { seen += name.size() + args.size(); }
  void OnStream(int, int, std::int32_t, const rooms::Bytes& data, double) override { seen += data.size(); }
  std::size_t seen = 0;

 private:
  rooms::RoomClient& client_;
};

}  // namespace

// Control byte: bits 0-1 the peer (four at most), bits 2-3 the channel, bit 4 the peer hangs up
// instead, bit 5 a second passes first. A peer's first message connects it.
void RoomServer(std::string_view input) {
  engine::FakeClock clock;
  FakeServerTransport transport;
  rooms::RoomServer server(transport, clock);
  server.SetGameMasterKeys({"fuzz-master-key"});
  server.SetPolicy(servers::GameRoomPolicy());
  rooms::PeerId ids[4] = {1, 2, 3, 4};
  rooms::PeerId next = 5;
  for (Message& m : SplitMessages(input)) {
    rooms::PeerId& peer = ids[m.control & 3];
    clock.Advance((m.control & 0x20) ? 1.0 : 0.01);
    if (m.control & 0x10) {
      if (transport.open.erase(peer) > 0) transport.pending.push_back({rooms::TransportEvent::Kind::Disconnected, peer, {}, {}});
      peer = next++;
    } else {
      if (transport.open.insert(peer).second) transport.pending.push_back({rooms::TransportEvent::Kind::Connected, peer, {}, {}});
      transport.pending.push_back({rooms::TransportEvent::Kind::Received, peer, ChannelOf((m.control >> 2) & 3), std::move(m.data)});
    }
    server.Update();
  }
  // Seats kept for the players who left run out, empty rooms close.
  for (int i = 0; i < 3; ++i) {
    clock.Advance(30);
    server.Update();
  }
}

// Control byte: bits 0-1 the channel, bit 2 the connection drops instead, bit 3 a second passes
// first, bit 4 the game says its level has loaded afterwards.
void RoomClient(std::string_view input) {
  engine::FakeClock clock;
  FakeClientTransport transport;
  rooms::RoomClient client(transport, clock);
  TouchingListener listener(client);
  client.AddListener(&listener);
  client.Connect("fuzz", "Nick", "user", "1.0");
  client.Pump();
  for (Message& m : SplitMessages(input)) {
    clock.Advance((m.control & 0x08) ? 1.0 : 0.01);
    if (m.control & 0x04) {
      transport.pending.push_back({rooms::TransportEvent::Kind::Disconnected, 0, {}, {}});
    } else {
      transport.pending.push_back({rooms::TransportEvent::Kind::Received, 0, ChannelOf(m.control & 3), std::move(m.data)});
    }
    client.Pump();
    if (m.control & 0x10) client.LevelLoaded();
  }
  client.Pump();
  client.RemoveListener(&listener);
}

// The sealed side of the room service: the same run of messages as RoomServer reaches a
// ticket-checking server through its sealing, and a pinned client as the server's answers; the
// whole input is also read as a room ticket.
void SealedRoom(std::string_view input) {
  static const rooms::SigningKey serverKey = *rooms::NewSigningKey();
  rooms::RoomTicketClaims claims;
  (void)rooms::CheckRoomTicket(input, serverKey.publicKey, 0, claims);
  engine::FakeClock clock;
  FakeServerTransport inner;
  rooms::SecureServerTransport sealed(inner, serverKey);
  rooms::RoomServer server(sealed, clock);
  server.RequireTickets(serverKey.publicKey, [] { return std::int64_t{0}; });
  auto clientInner = std::make_unique<FakeClientTransport>();
  FakeClientTransport& toClient = *clientInner;
  rooms::SecureClientTransport pinned(std::move(clientInner));
  rooms::RoomClient client(pinned, clock);
  client.Connect("fuzz#" + rooms::KeyText(serverKey.publicKey), "Nick", "user", "1.0");
  client.Pump();
  rooms::PeerId next = 1;
  rooms::PeerId peer = 0;
  for (Message& m : SplitMessages(input)) {
    clock.Advance(0.01);
    if (m.control & 0x40) {
      toClient.pending.push_back({rooms::TransportEvent::Kind::Received, 0, ChannelOf(m.control & 3), std::move(m.data)});
      client.Pump();
      continue;
    }
    if (peer == 0 || (m.control & 0x10)) {
      if (peer != 0 && inner.open.erase(peer) > 0) inner.pending.push_back({rooms::TransportEvent::Kind::Disconnected, peer, {}, {}});
      peer = next++;
      inner.open.insert(peer);
      inner.pending.push_back({rooms::TransportEvent::Kind::Connected, peer, {}, {}});
    }
    inner.pending.push_back({rooms::TransportEvent::Kind::Received, peer, ChannelOf((m.control >> 2) & 3), std::move(m.data)});
    server.Update();
  }
}

namespace {

// One store for many inputs (opening one per input would cost more than the request), with a
// signed-in account whose ticket an input may use; renewed now and then so it stays small.
class BackendStore {
 public:
  backend::BackendCore& Core() {
    if (!core_ || ++uses_ > 2000) Open();
    return *core_;
  }
  const std::string& Ticket() const { return ticket_; }

 private:
  void Open() {
    core_.reset();
    std::string error;
    core_ = backend::BackendCore::Open(":memory:", error);
    uses_ = 0;
    const backend::CoreReply login = core_->Handle(
        "LoginWithCustomID", "",
        R"({"TitleId":"FUZZ","CustomId":"fuzz-player","Secret":"fuzz-secret-0123456789","CreateAccount":true})");
    const std::optional<json::Value> reply = json::Parse(login.body);
    ticket_.clear();
    if (reply && reply->contains("data") && (*reply)["data"].is_object()) {
      ticket_ = (*reply)["data"].value("SessionTicket", std::string());
    }
  }
  std::unique_ptr<backend::BackendCore> core_;
  std::string ticket_;
  int uses_ = 0;
};

}  // namespace

// "<operation>\n<ticket>\n<body>": a ticket of "$" is the signed-in account's.
void BackendRequest(std::string_view input) {
  static BackendStore store;
  backend::BackendCore& core = store.Core();
  const std::size_t opEnd = input.find('\n');
  const std::string_view operation = input.substr(0, opEnd);
  std::string_view rest = opEnd == std::string_view::npos ? std::string_view() : input.substr(opEnd + 1);
  const std::size_t ticketEnd = rest.find('\n');
  std::string_view ticket = rest.substr(0, ticketEnd);
  const std::string_view body = ticketEnd == std::string_view::npos ? std::string_view() : rest.substr(ticketEnd + 1);
  if (ticket == "$") ticket = store.Ticket();
  (void)core.Handle(operation, ticket, body);
}

// First byte: an index into the statuses below (0 for no answer), any other byte the status
// itself; the rest is the body, the reply to every call.
void BackendReply(std::string_view input) {
  static constexpr int kStatuses[] = {200, 0, 400, 401, 403, 404, 429, 500, 502, 503};
  if (input.empty()) return;
  const auto selector = static_cast<std::uint8_t>(input[0]);
  const int status = selector < 10 ? kStatuses[selector] : selector;
  backend::CoreReply reply{status, std::string(input.substr(1))};
  engine::World world(std::make_shared<engine::FakeClock>());
  backend::ServiceBackendClient client(
      [&reply](const std::string&, const std::string&, const std::string&) { return reply; }, false);
  client.SetTitleId("FUZZ");
  std::size_t answers = 0;
  auto failed = [&answers](const backend::BackendError& e) { answers += e.Error.size() + e.ErrorMessage.size(); };
  client.LoginWithCustomID("fuzz-player", "fuzz-secret-0123456789", true,
                           [&answers](const backend::LoginResult& r) { answers += r.PlayFabId.size(); }, failed);
  client.UpdateUserTitleDisplayName(
      "Nick", [&answers](const backend::UpdateUserTitleDisplayNameResult& r) { answers += r.DisplayName.size(); }, failed);
  client.GetUserData("id", [&answers](const backend::GetUserDataResult& r) { answers += r.Data ? r.Data->size() : 0; }, failed);
  client.UpdateUserData({{"PlayerData", "{}"}}, [&answers](const backend::UpdateUserDataResult& r) { answers += r.DataVersion; },
                        failed);
  world.mainThread().Drain();
}

}  // namespace fuzz
