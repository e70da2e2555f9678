/*
 * Runs game rooms for connected peers: Update polls the transport, hands each message through
 * OnMessage to Handle and the handler for its op, then runs the timers and sends changed room
 * lists. A peer must say hello before anything else; it can then watch the lobby or hold one seat
 * in one room, where one seated player is master and has extra rights. Peers, rooms, address
 * counts and player counts live in separate maps tied together by ids and names, so each join,
 * leave and cut must adjust them in step. Handlers return false for a malformed message and true
 * for one that was dealt with, even by refusal. LeaveRoom has to come before Forget, which
 * destroys the Peer.
 */
#include "platform/rooms/RoomServer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/LogLine.h"
#include "platform/engine/Utf8Text.h"
#include "platform/rooms/RoomTicket.h"

namespace rooms {

// One connection, from its Connected event until Forget. EnterRoom sets room and actor together
// and LeaveRoom clears them together. The room is held by name and looked up through RoomOf, so no
// pointer can outlive a closed room.
struct RoomServer::Peer {
  std::string address;
  // Counted in players_ under its ticket's id.
  bool counted = false;
  // Expire cuts the peer off when this is helloMs old and no hello has come.
  std::int64_t connectedAt = 0;
  bool hello = false;
  std::string nickname;
  std::string userId;
  std::string version;
  bool inLobby = false;
  std::string room;
  int actor = 0;
  // Malformed messages over the whole connection; unlike strikes, this count does not fade with
  // time.
  int bad = 0;
  double strikes = 0;
  std::int64_t lastStrike = 0;
  // Strike only sets this mark. OnMessage acts on it after the handler has returned, because
  // cutting off destroys the Peer that the handler is still using.
  bool cut = false;
  Rate lobbyJoins;
  Rate calls;
  Rate writes;
  Rate chat;
  // One rate per view, so a player with several objects gets the full stream allowance for each.
  std::map<int, Rate> streams;
  Rate voice;
  bool gameMaster = false;
  std::map<int, std::int64_t> reports;  // view -> time of the last report passed
};

// A seat in a room. It can outlast its connection: LeaveRoom may leave it with active false until
// Expire drops it, and peer must not be used as a recipient in that state.
struct RoomServer::Actor {
  PeerId peer = 0;
  std::string nickname;
  std::string userId;
  PropertyTable properties;
  bool active = true;
  std::int64_t leftAt = 0;
  // When Expire removes a kicked player who has stayed; 0 means not kicked.
  std::int64_t kickAt = 0;
  // Only goes up, so a view number is not given out twice to the same actor, even after the object
  // is destroyed.
  int nextObject = 1;
};

// A room and all that a late joiner needs to catch up. Every path that empties it or starts one of
// its timers must put its name in timedRooms_, or Expire will not look at it.
struct RoomServer::Room {
  // A message replayed to each later joiner, in the order kept: either a spawned object or a
  // buffered call.
  struct Buffered {
    int owner = 0;
    int view = 0;
    std::string name;  // empty for an instantiated object
    Bytes message;
  };
  std::string name;
  std::string version;
  // Kept so that Expire can give the room back to the creator's address count, even when the
  // creator is long gone.
  std::string creatorAddress;
  // The creating ticket's player, when tickets are checked.
  std::string creatorPlayer;
  PropertyTable properties;
  std::vector<std::string> lobbyKeys;
  // The master has started the match.
  bool started = false;
  // Each entry has a matching nameless entry in buffered; the two are added and removed together.
  std::map<int, int> objects;  // view -> owner of each networked object
  std::string password;
  bool open = true;
  bool visible = true;
  // Measured against all seats, those kept for players who left included.
  int maxPlayers = 4;
  // Actor number of the master; 0 while no one is active.
  int master = 0;
  // Starts at 1 so that 0 is free to mean "no one", both for master and for the actor SendToRoom
  // leaves out.
  int nextActor = 1;
  std::map<int, Actor> actors;
  // Stays -1 until the master loads a level; each joiner is told the current value.
  std::int32_t level = -1;
  std::vector<Buffered> buffered;
  // Sum of the message sizes in buffered. Code that adds or erases an entry must change this too,
  // or the bound checked in HandleCall drifts.
  std::size_t bufferedBytes = 0;
  // When the last active player left; -1 while someone is active. Expire closes the room
  // kEmptyRoomTtlMs after it.
  std::int64_t emptySince = -1;
  // When the master must have loaded the level it loaded for all; 0 when nothing waits for it.
  std::int64_t masterLoadBy = 0;

  int ActiveCount() const {
    return static_cast<int>(std::count_if(actors.begin(), actors.end(), [](const auto& a) { return a.second.active; }));
  }
};

namespace {

Bytes Message(ServerOp op) {
  return Bytes{static_cast<std::uint8_t>(op)};
}

WireWriter Writer(ServerOp op) {
  WireWriter w;
  w.U8(static_cast<std::uint8_t>(op));
  return w;
}

}  // namespace

namespace {

// Texts players write for others to see (keys, values, chat) are held to what a nickname is:
// well-formed UTF-8 without control characters.
constexpr const char* kUncleanText = "not valid UTF-8 or holds control characters";

bool CleanText(const std::string& text) { return engine::CleanTextLength(text).has_value(); }

// Keys are checked for every entry, values only where they hold text; numbers, flags and nulls
// pass.
bool CleanTable(const PropertyTable& table) {
  return std::all_of(table.begin(), table.end(), [](const auto& kv) {
    const std::string* text = ValueAs<std::string>(kv.second);
    return CleanText(kv.first) && (!text || CleanText(*text));
  });
}

}  // namespace

// The wire reader takes one size limit for a whole table. This check then narrows it per key, so a
// value of the larger size passes only under a key the policy allows it for.
bool RoomServer::ValueFits(const std::string& key, const RoomValue& value) const {
  const std::size_t limit = policy_.LargeValue(key) ? RoomLimits::kLargeValueBytes : RoomLimits::kTextValueBytes;
  return ValueBytes(value) <= limit;
}

bool RoomServer::TableFits(const PropertyTable& table) const {
  return std::all_of(table.begin(), table.end(), [this](const auto& kv) { return ValueFits(kv.first, kv.second); });
}

// Room keys the server alone writes: the lock marker follows the password, which never becomes a property.
bool RoomServer::ServerOwnedKey(const std::string& key) const {
  return (!policy_.lockKey.empty() && key == policy_.lockKey) || (!policy_.passwordKey.empty() && key == policy_.passwordKey);
}

namespace {

// A null value in the changes deletes its key, so nulls are not stored. Merging {a: null, b: 2}
// into {a: 1} leaves {b: 2}.
void Merge(PropertyTable& into, const PropertyTable& changes) {
  for (const auto& [k, v] : changes) {
    if (std::holds_alternative<std::monostate>(v)) {
      into.erase(k);
    } else {
      into[k] = v;
    }
  }
}

}  // namespace

// The transport and the clock are held by reference and must outlive the server.
RoomServer::RoomServer(ServerTransport& transport, const engine::Clock& clock, LogSink log)
    : transport_(transport), clock_(clock), log_(std::move(log)) {}

// Defined here and not in the header because Peer, Actor and Room are complete types only in this
// file.
RoomServer::~RoomServer() = default;

// The clock counts in seconds; 1.2346 s becomes 1235 ms.
std::int64_t RoomServer::NowMs() const { return static_cast<std::int64_t>(std::llround(clock_.Now() * 1000.0)); }

// The low 32 bits of the millisecond clock, for the wire. It turns negative after 2147483647 ms,
// about 24.8 days, and wraps, so two values are to be compared by their difference and not by
// size.
std::int32_t RoomServer::ServerTime() const {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(NowMs())));
}

// Writes at most logLinesPerSecond lines in each clock second and counts the rest, so a flood of
// refusals cannot flood the log. Text from players passes through EscapedLogLine before it reaches
// the sink.
void RoomServer::Log(std::string_view line) {
  if (!log_) return;
  const std::int64_t second = NowMs() / 1000;
  if (second != logSecond_) {
    // The count of the past second is reported before the first line of the new one, which keeps
    // it in its place in the log.
    FlushLeftOut();
    logSecond_ = second;
    logLines_ = 0;
  }
  if (++logLines_ > limits_.logLinesPerSecond) {
    ++logLeftOut_;
    return;
  }
  log_(engine::EscapedLogLine(line));
}

// Goes straight to the sink, not through Log, so the notice uses none of the new second's
// allowance and cannot itself be left out.
void RoomServer::FlushLeftOut() {
  if (logLeftOut_ == 0 || !log_) return;
  log_(std::to_string(logLeftOut_) + " log lines left out");
  logLeftOut_ = 0;
}

// A sliding window of one second over the times of past passes. With perSecond 2 and passes at 0
// and 400 ms, a try at 900 is refused and one at 1000 passes, as the first has aged out. Refused
// tries are not recorded, so they do not lengthen the wait.
bool RoomServer::Allow(Rate& rate, int perSecond) {
  const std::int64_t now = NowMs();
  while (!rate.times.empty() && now - rate.times.front() >= 1000) rate.times.pop_front();
  if (static_cast<int>(rate.times.size()) >= perSecond) return false;
  rate.times.push_back(now);
  return true;
}

// Null when the peer is in no room or its room no longer exists; callers have to check.
RoomServer::Room* RoomServer::RoomOf(const Peer& peer) {
  if (peer.room.empty()) return nullptr;
  auto it = rooms_.find(peer.room);
  return it == rooms_.end() ? nullptr : &it->second;
}

bool RoomServer::IsMaster(const Peer& peer) {
  Room* room = RoomOf(peer);
  return room && room->master == peer.actor;
}

// One step of the server, to be called regularly: network events first, then timers, then the
// lobby lists, so that a list reflects all that happened in this step.
void RoomServer::Update() {
  events_.clear();
  transport_.Poll(events_);
  for (auto& e : events_) {
    switch (e.kind) {
      case TransportEvent::Kind::Connected: {
        // MakeRoomFor is only tried at a full server, and true from it means that a connection has
        // already been cut to free a place.
        if (static_cast<int>(peers_.size()) >= limits_.connections && !MakeRoomFor(e.address)) {
          Log("refused connection from " + e.address + ": server full");
          transport_.Abandon(e.peer);
          break;
        }
        Address& from = addresses_[e.address];
        if (from.connections >= limits_.connectionsPerAddress) {
          Log("refused connection from " + e.address + ": too many from one address");
          transport_.Abandon(e.peer);
          break;
        }
        // Balanced by the decrement in Forget; a peer goes into peers_ only together with this
        // count.
        ++from.connections;
        Peer& peer = peers_[e.peer];
        peer.address = e.address;
        peer.connectedAt = NowMs();
        // Stays in this set until a hello is accepted or the peer is forgotten; Expire and
        // MakeRoomFor search it instead of all peers.
        unintroduced_.insert(e.peer);
        break;
      }
      case TransportEvent::Kind::Disconnected: {
        auto it = peers_.find(e.peer);
        // A peer the server itself let go has already been forgotten, so a late event for it finds
        // nothing to do.
        if (it == peers_.end()) break;
        // LeaveRoom reads the Peer that Forget then erases, so the order is fixed.
        LeaveRoom(e.peer, it->second, true);
        Forget(e.peer);
        break;
      }
      case TransportEvent::Kind::Received: {
        auto it = peers_.find(e.peer);
        if (it != peers_.end()) OnMessage(e.peer, it->second, e.channel, e.data);
        break;
      }
    }
  }
  // Timers run at a fine enough grain without walking every room on every poll.
  if (const std::int64_t now = NowMs(); now - lastExpire_ >= kExpireEveryMs || now < lastExpire_) {
    // The condition also holds when the clock has gone backwards; without that, timers would stand
    // still until it caught up.
    lastExpire_ = now;
    Expire();
  }
  // Changes only set listDirty_, so many joins and leaves in one step cost each lobby peer one
  // list.
  if (listDirty_) SendRoomLists();
  // Reports left-out lines once their second is over, even if nothing more is logged.
  if (NowMs() / 1000 != logSecond_) FlushLeftOut();
}

// Picks one connection to cut when the server is full and returns true if it did. Peers yet to say
// hello are looked at first, introduced ones only if there are none of those.
bool RoomServer::MakeRoomFor(const std::string& address) {
  // Only someone new gets in at a full server: an address that holds connections that said hello
  // has its share. One whose connections are all yet to say hello (a player's last try, its
  // handshake unfinished) counts as new, and its own oldest may be the one that goes.
  if (auto known = addresses_.find(address); known != addresses_.end() && known->second.connections > 0) {
    for (const auto& [id, peer] : peers_) {
      if (peer.address == address && peer.hello) return false;
    }
  }
  // A connection yet to say hello goes first: the oldest of the address that has the most of
  // them, so that a flood of handshakes that vanish gives up its own, not a newcomer's still
  // under way. Else the oldest of the address that holds the most.
  PeerId victim = 0;
  {
    // The keys are views into the peers' own address strings, so no peer may be erased while this
    // map is in use. The cut comes after its scope has ended.
    std::map<std::string_view, std::pair<int, PeerId>> silent;  // by address: how many, the oldest
    for (PeerId id : unintroduced_) {
      auto peer = peers_.find(id);
      if (peer == peers_.end()) continue;
      auto& [count, oldest] = silent[peer->second.address];
      // The first id met for an address is taken as its oldest, which counts on the set being
      // walked in the order in which ids were given out.
      if (count++ == 0) oldest = id;
    }
    int most = 0;
    for (const auto& [where, held] : silent) {
      // Equal counts go to the lower id. If one address has 3 silent peers starting at id 7 and
      // another has 3 starting at id 4, the victim is 4, whichever is met first.
      if (held.first > most || (held.first == most && held.second < victim)) {
        most = held.first;
        victim = held.second;
      }
    }
  }
  if (victim == 0) {
    const std::string* most = nullptr;
    // Starting at 1 means an address must hold at least two connections to lose one. When every
    // address holds a single one, no victim is found and the newcomer is refused.
    int held = 1;
    for (const auto& [where, from] : addresses_) {
      if (from.connections > held) {
        held = from.connections;
        most = &where;
      }
    }
    if (!most) return false;
    for (const auto& [id, peer] : peers_) {
      if (peer.address == *most) {
        victim = id;
        break;
      }
    }
  }
  if (victim == 0) return false;
  // Copied, because CutOff erases the peer that owns the string.
  const std::string from = peers_.at(victim).address;
  CutOff(victim, "making room for " + address + " (from " + from + ")");
  return true;
}

// Takes a peer out of every table that counts it: its address, its player if counted, and the set
// of those yet to say hello. It does not touch the room, so LeaveRoom has to run first for a
// seated peer.
void RoomServer::Forget(PeerId id) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  auto from = addresses_.find(it->second.address);
  if (from != addresses_.end() && from->second.connections > 0) --from->second.connections;
  // Only peers whose hello raised the player's count give it back, which keeps the count balanced
  // when tickets are not checked.
  if (it->second.counted) Release(it->second.userId, &Player::connections);
  peers_.erase(it);
  unintroduced_.erase(id);
}

// Gives back one connection or one room, chosen by the member pointer. The player's record goes
// once both counts are 0, so it lives on while a room the player created is still open.
void RoomServer::Release(const std::string& playerId, int Player::*held) {
  auto it = players_.find(playerId);
  if (it == players_.end()) return;
  if (it->second.*held > 0) --(it->second.*held);
  if (it->second.connections == 0 && it->second.rooms == 0) players_.erase(it);
}

// The server's own way to end a connection: log, leave the room, close, forget. Any reference to
// the Peer is dead afterwards, so callers must return or look the peer up again.
void RoomServer::CutOff(PeerId id, std::string_view why) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  std::string line = "cut off ";
  // One that never said who it is is known by its address.
  if (it->second.nickname.empty()) {
    line.append("? (").append(it->second.address).append(")");
  } else {
    line.append(it->second.nickname);
  }
  line.append(": ").append(why);
  Log(line);
  LeaveRoom(id, it->second, true);
  // One that never said hello is owed no goodbye: its place is free at once, for a newcomer.
  if (it->second.hello) {
    transport_.Disconnect(id);
  } else {
    transport_.Abandon(id);
  }
  Forget(id);
}

// Wraps Handle with the penalties. Empty data is ruled out first because Handle reads the op from
// byte 0 and takes 1 from the size. A false result counts as a bad message and also as a strike;
// refusals inside a handler bring their own strike.
void RoomServer::OnMessage(PeerId id, Peer& peer, Channel channel, const Bytes& data) {
  if (data.empty() || data.size() > RoomLimits::kMessageBytes || !Handle(id, peer, channel, data)) {
    // The handler may have let the peer go; what is left of it is found again.
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    Drop(id, it->second, "bad message");
    if (++it->second.bad >= RoomLimits::kBadMessagesBeforeCut) {
      CutOff(id, "too many bad messages");
      return;
    }
    Strike(it->second);
  }
  auto it = peers_.find(id);
  if (it != peers_.end() && it->second.cut) CutOff(id, "too many refusals");
}

void RoomServer::Drop(PeerId, Peer& peer, std::string_view why) {
  ++dropped_;
  std::string line = "dropped from ";
  line.append(peer.nickname.empty() ? "?" : peer.nickname).append(": ").append(why);
  Log(line);
}

// Adds to a score that drains by one for every strikeDecayMs since the last strike. With
// strikeDecayMs at 1000 and a score of 3, a strike of weight 1 after 1500 ms gives 3 - 1.5 + 1 =
// 2.5. A strikeDecayMs of 0 or less turns the draining off.
void RoomServer::Strike(Peer& peer, double weight) {
  const std::int64_t now = NowMs();
  if (limits_.strikeDecayMs > 0) {
    // Held at 0 so that a long quiet time earns no credit against later strikes.
    peer.strikes = std::max(0.0, peer.strikes - static_cast<double>(now - peer.lastStrike) / static_cast<double>(limits_.strikeDecayMs));
  }
  peer.lastStrike = now;
  peer.strikes += weight;
  if (peer.strikes >= limits_.strikesBeforeCut) peer.cut = true;
}

// For well-formed messages that are not allowed. It returns true so that a handler can return it
// directly: the sender gets a strike, but the message is not counted as a bad one.
bool RoomServer::Refusal(Peer& peer, std::string_view line) {
  ++dropped_;
  Log(line);
  Strike(peer);
  return true;
}

bool RoomServer::Handle(PeerId id, Peer& peer, Channel channel, const Bytes& data) {
  // Starts behind the op byte; a message of one byte gives an empty reader, which suits ops
  // without fields.
  WireReader in(data.data() + 1, data.size() - 1);
  const auto op = static_cast<ClientOp>(data[0]);
  // Hello is taken before the channel check; any other op from a peer that has not introduced
  // itself is a bad message.
  if (op == ClientOp::Hello) return HandleHello(id, peer, in);
  if (!peer.hello) return false;
  // Streams travel sequenced, voice unreliably, everything else reliably.
  const Channel expected = op == ClientOp::Stream ? Channel::Sequenced
                           : op == ClientOp::Voice ? Channel::Unreliable
                                                   : Channel::Reliable;
  if (channel != expected) return false;
  switch (op) {
    case ClientOp::Ping: {
      // The client's time goes back unchanged beside the server's, so the client can work out the
      // round trip and the clock offset without state here.
      const std::uint32_t clientTime = in.U32();
      if (!in.Done()) return false;
      WireWriter w = Writer(ServerOp::Pong);
      w.U32(clientTime);
      w.I32(ServerTime());
      w.I32(ConnectionCount());
      Send(id, Channel::Reliable, w.Data());
      return true;
    }
    case ClientOp::JoinLobby:
      // Done has to hold before anything is changed: fields cut short and bytes left over both
      // make the message bad.
      if (!in.Done()) return false;
      if (!Allow(peer.lobbyJoins, limits_.lobbyJoinsPerSecond)) return Refusal(peer, "refused a lobby join from " + peer.nickname + ": too many");
      peer.inLobby = true;
      Send(id, Channel::Reliable, Message(ServerOp::LobbyJoined));
      // The newcomer gets the whole list; the others already have it.
      SendRoomList(id, peer.version);
      return true;
    case ClientOp::LeaveLobby:
      if (!in.Done()) return false;
      peer.inLobby = false;
      Send(id, Channel::Reliable, Message(ServerOp::LobbyLeft));
      return true;
    case ClientOp::CreateRoom: return HandleCreate(id, peer, in);
    case ClientOp::JoinRoom: return HandleJoin(id, peer, in);
    case ClientOp::LeaveRoom:
      if (!in.Done()) return false;
      // Leaving when in no room is harmless and gets no answer, as the peer may have been removed
      // while its request was on the way.
      if (peer.room.empty()) return true;
      LeaveRoom(id, peer, true);
      Send(id, Channel::Reliable, Message(ServerOp::Left));
      return true;
    case ClientOp::SetRoomProperties: return HandleRoomProperties(peer, in);
    case ClientOp::SetPlayerProperties: return HandlePlayerProperties(peer, in);
    case ClientOp::SetRoomOption: return HandleOption(peer, in);
    case ClientOp::SetPassword: return HandlePassword(peer, in);
    case ClientOp::Call: return HandleCall(peer, in, data.size());
    case ClientOp::Instantiate: return HandleInstantiate(peer, in);
    case ClientOp::Destroy: return HandleDestroy(peer, in);
    case ClientOp::Stream: return HandleStream(peer, in);
    case ClientOp::Voice: return HandleVoice(peer, in);
    case ClientOp::LoadLevel: return HandleLoadLevel(peer, in);
    case ClientOp::SetLobbyKeys: return HandleLobbyKeys(peer, in);
    default: return false;
  }
}

void RoomServer::Refuse(PeerId id, std::string_view reason) {
  WireWriter w = Writer(ServerOp::Refused);
  w.Text(reason);
  Send(id, Channel::Reliable, w.Data());
}

// Reads the identity, settles who the player is, then marks the peer as introduced. Nothing is
// stored on the peer before every check has passed; a refusal sends the reason and ends the
// connection.
bool RoomServer::HandleHello(PeerId id, Peer& peer, WireReader& in) {
  if (peer.hello) return false;
  // A code point takes up to 4 bytes in UTF-8, so this only bounds the bytes; the number of
  // characters is checked further down.
  std::string nickname = in.Text(RoomLimits::kNicknameCodePoints * 4);
  std::string userId = in.Text(RoomLimits::kUserIdBytes);
  std::string version = in.Text(RoomLimits::kVersionBytes);
  std::string key;
  // The key and the ticket are optional and read only while bytes remain. A hello with a ticket
  // must therefore carry a key field too, even an empty one.
  if (in.Ok() && !in.Done()) key = in.Text(RoomLimits::kPasswordBytes);
  std::string ticket;
  if (in.Ok() && !in.Done()) ticket = in.Text(kRoomTicketBytes);
  if (!in.Done()) return false;
  // Forget destroys the peer, so each use of this must return at once. It gives true because the
  // hello was well formed and has been answered.
  auto refuse = [&](std::string_view line, std::string_view reason) {
    Log(std::string("refused a connection: ").append(line));
    Refuse(id, reason);
    transport_.Disconnect(id);
    Forget(id);
    return true;
  };
  if (ticketKey_) {
    // Who the player is comes from the backend's signature, never from what the client says.
    if (ticket.empty()) return refuse("no room ticket", "a room ticket is required: sign in to the backend");
    RoomTicketClaims claims;
    const TicketCheck check = CheckRoomTicket(ticket, *ticketKey_, unixSeconds_ ? unixSeconds_() : 0, claims);
    if (check != TicketCheck::Valid) return refuse(TicketCheckText(check), TicketCheckText(check));
    // An empty user id is accepted and filled from the ticket; a different one is refused.
    if (!userId.empty() && userId != claims.playerId) {
      return refuse("a user id that is not the ticket's", "the user id is not the room ticket's");
    }
    if (claims.playerId.size() > RoomLimits::kUserIdBytes) return refuse("invalid ticket id", "invalid room ticket id");
    nickname = std::move(claims.name);
    userId = std::move(claims.playerId);
    // The count call comes first so that the index does not create a record for a player who is
    // not yet let in.
    if (players_.count(userId) && players_[userId].connections >= limits_.connectionsPerPlayer) {
      return refuse("too many connections of one player (" + nickname + ", from " + peer.address + ")",
                    "this player is connected too many times at once");
    }
  }
  // Names from a ticket pass through the same check as names typed by the player.
  const auto length = engine::CleanTextLength(nickname);
  if (!length || *length == 0 || *length > RoomLimits::kNicknameCodePoints || version.empty()) {
    return refuse("invalid nickname", "invalid nickname: 1 to 30 characters, no control characters");
  }
  peer.hello = true;
  unintroduced_.erase(id);
  if (ticketKey_) {
    // Must run before userId is moved into the peer below. The counted flag set with it tells
    // Forget to undo it.
    ++players_[userId].connections;
    peer.counted = true;
  }
  peer.nickname = std::move(nickname);
  peer.userId = std::move(userId);
  peer.version = std::move(version);
  // An unknown key is not an error; the player just enters without the mark.
  peer.gameMaster = !key.empty() && gameMasterKeys_.count(key) > 0;
  WireWriter w = Writer(ServerOp::Welcome);
  w.I32(ConnectionCount());
  Send(id, Channel::Reliable, w.Data());
  return true;
}

// Reads the whole request, checks the limits, then builds the room and seats its creator. A
// request that is well formed but not allowed is answered with JoinFailed, so the client is not
// left waiting.
bool RoomServer::HandleCreate(PeerId id, Peer& peer, WireReader& in) {
  const std::int32_t maxPlayers = in.I32();
  std::string password = in.Text(RoomLimits::kPasswordBytes);
  PropertyTable properties = in.Table(RoomLimits::kKeysPerTable, RoomLimits::kKeyBytes, RoomLimits::kLargeValueBytes);
  const std::uint32_t keyCount = in.U32();
  std::vector<std::string> lobbyKeys;
  // A count beyond the limit fails the reader before the loop, which then does not run, so the
  // sender's number cannot drive the allocation.
  if (keyCount > RoomLimits::kKeysPerTable) in.Fail();
  for (std::uint32_t i = 0; in.Ok() && i < keyCount; ++i) lobbyKeys.push_back(in.Text(RoomLimits::kKeyBytes));
  // The table was read with the larger size limit; TableFits now holds each key to its own.
  if (!in.Done() || !TableFits(properties)) return false;
  if (!CleanTable(properties) || !std::all_of(lobbyKeys.begin(), lobbyKeys.end(), CleanText)) {
    Refusal(peer, "refused a room from " + peer.nickname + ": " + kUncleanText);
    WireWriter w = Writer(ServerOp::JoinFailed);
    w.I32(static_cast<std::int32_t>(RoomError::Refused));
    w.Text(kUncleanText);
    Send(id, Channel::Reliable, w.Data());
    return true;
  }
  auto fail = [&](RoomError code, std::string_view reason) {
    WireWriter w = Writer(ServerOp::JoinFailed);
    w.I32(static_cast<std::int32_t>(code));
    w.Text(reason);
    Send(id, Channel::Reliable, w.Data());
    return true;
  };
  if (!peer.room.empty()) return fail(RoomError::AlreadyInRoom, "already in a room");
  if (rooms_.size() >= RoomLimits::kRooms) {
    Log("refused a room: server full");
    return fail(RoomError::Refused, "too many rooms");
  }
  Address& from = addresses_[peer.address];
  if (from.rooms >= limits_.roomsPerAddress) {
    Refusal(peer, "refused a room from " + peer.nickname + ": too many from one address");
    return fail(RoomError::Refused, "too many rooms");
  }
  if (peer.counted && players_[peer.userId].rooms >= limits_.roomsPerPlayer) {
    Refusal(peer, "refused a room from " + peer.nickname + ": too many of one player");
    return fail(RoomError::Refused, "too many rooms");
  }
  // Keys that belong to the server and null values are dropped silently here, while a later write
  // of a server key is refused.
  for (auto it = properties.begin(); it != properties.end();) {
    if (ServerOwnedKey(it->first) || std::holds_alternative<std::monostate>(it->second)) {
      it = properties.erase(it);
    } else {
      ++it;
    }
  }
  std::string name;
  do {
    // The counter keeps rising, and the loop passes over any name still in use.
    name = "room-" + std::to_string(nextRoom_++);
  } while (rooms_.count(name));
  Room& room = rooms_[name];
  room.name = name;
  room.version = peer.version;
  room.creatorAddress = peer.address;
  // Given back by Expire when the room closes, not when the creator leaves.
  ++from.rooms;
  if (peer.counted) {
    room.creatorPlayer = peer.userId;
    ++players_[peer.userId].rooms;
  }
  room.properties = std::move(properties);
  // Players learn only whether there is a password. This has to come before the password is moved
  // into the room below.
  if (!policy_.lockKey.empty()) room.properties[policy_.lockKey] = std::string(password.empty() ? "" : "1");
  room.lobbyKeys = std::move(lobbyKeys);
  room.password = std::move(password);
  room.maxPlayers = std::clamp<int>(maxPlayers, RoomLimits::kMinPlayers, RoomLimits::kMaxPlayers);
  Log("room " + name + " created by " + peer.nickname);
  // Last, because EnterRoom sends the room's state to the creator and makes it master as the first
  // one in.
  EnterRoom(id, peer, room);
  return true;
}

// Checks run from existence to state to password, and the first that fails names the reason.
// Nothing is changed on the room until EnterRoom.
bool RoomServer::HandleJoin(PeerId id, Peer& peer, WireReader& in) {
  std::string name = in.Text(RoomLimits::kNameBytes);
  std::string password = in.Text(RoomLimits::kPasswordBytes);
  if (!in.Done()) return false;
  auto fail = [&](RoomError code, std::string_view reason) {
    WireWriter w = Writer(ServerOp::JoinFailed);
    w.I32(static_cast<std::int32_t>(code));
    w.Text(reason);
    Send(id, Channel::Reliable, w.Data());
    std::string line = "refused ";
    line.append(peer.nickname).append(" joining ").append(name).append(": ").append(reason);
    Log(line);
    return true;
  };
  if (!peer.room.empty()) return fail(RoomError::AlreadyInRoom, "already in a room");
  auto it = rooms_.find(name);
  // A room of another version, or one with no active player that waits to be closed, looks the
  // same to the client as one that does not exist.
  if (it == rooms_.end() || it->second.version != peer.version || it->second.ActiveCount() == 0) {
    return fail(RoomError::NotFound, "no such room");
  }
  Room& room = it->second;
  if (!room.open) return fail(RoomError::Closed, "room closed");
  // Kept seats count: with maxPlayers 4, three active players and one kept seat make the room full
  // until that seat expires.
  if (static_cast<int>(room.actors.size()) >= room.maxPlayers) return fail(RoomError::Full, "room full");
  if (!room.password.empty()) {
    Address& from = addresses_[peer.address];
    const std::int64_t now = NowMs();
    // Checked together with the password, so even the right one is refused during the wait.
    const bool waiting = now < from.retryAt;
    if (waiting || password != room.password) {
      // Guesses past the first few wait longer each time, from the same address on any
      // connection; one made while it should wait counts as wrong too.
      const int over = ++from.wrongPasswords - limits_.freePasswordGuesses;
      if (over > 0) {
        // The wait doubles with each wrong guess. With 3 free guesses and passwordBackoffMs at
        // 1000, the 4th waits 1000 ms, the 5th 2000 and the 6th 4000, up to passwordBackoffMaxMs.
        // The shift stops at 20 to keep the product from growing without end.
        const std::int64_t wait = limits_.passwordBackoffMs << std::min(over - 1, 20);
        from.retryAt = now + std::min(wait, limits_.passwordBackoffMaxMs);
      }
      Strike(peer);
      return fail(RoomError::WrongPassword, waiting ? "too many wrong passwords: wait" : "wrong password");
    }
    from.wrongPasswords = 0;
  }
  EnterRoom(id, peer, room);
  return true;
}

// Gives the peer a new seat and tells everyone. The caller has already checked that it may enter
// and is in no other room.
void RoomServer::EnterRoom(PeerId id, Peer& peer, Room& room) {
  // Numbers are not reused within a room, so a late message about a player who left cannot be
  // taken for a newcomer.
  const int number = room.nextActor++;
  Actor& actor = room.actors[number];
  actor.peer = id;
  actor.nickname = peer.nickname;
  actor.userId = peer.userId;
  // The server sets this mark itself; HandlePlayerProperties refuses any write to the same key.
  if (peer.gameMaster && !policy_.gameMasterKey.empty()) actor.properties[policy_.gameMasterKey] = true;
  peer.room = room.name;
  peer.actor = number;
  // A seated player gets no more room lists; no LobbyLeft is sent for it.
  peer.inLobby = false;
  room.emptySince = -1;
  if (room.master == 0) room.master = number;
  WireWriter entered = Writer(ServerOp::PlayerEntered);
  entered.I32(number);
  entered.Text(actor.nickname);
  entered.Text(actor.userId);
  entered.Table(actor.properties);
  // The newcomer is left out here, since SendJoined lists it among the room's players.
  SendToRoom(room, Channel::Reliable, entered.Data(), number);
  SendJoined(id, room, number);
  listDirty_ = true;
}

// Sends the full state of the room to one peer, then replays what was buffered. Joined goes first
// so that the client knows the players before their objects and calls arrive.
void RoomServer::SendJoined(PeerId id, Room& room, int actorNumber) {
  WireWriter w = Writer(ServerOp::Joined);
  w.Text(room.name);
  w.I32(actorNumber);
  w.I32(room.master);
  w.Table(room.properties);
  w.U8(room.open ? 1 : 0);
  w.U8(room.visible ? 1 : 0);
  w.I32(room.maxPlayers);
  w.I32(room.level);
  // Must equal the number of players written below; both go by the active flag.
  w.U32(static_cast<std::uint32_t>(room.ActiveCount()));
  for (const auto& [number, actor] : room.actors) {
    if (!actor.active) continue;
    w.I32(number);
    w.Text(actor.nickname);
    w.Text(actor.userId);
    w.Table(actor.properties);
  }
  Send(id, Channel::Reliable, w.Data());
  // Objects and buffered calls in the order they were made.
  for (const auto& b : room.buffered) Send(id, Channel::Reliable, b.message);
}

// Sends to the active seats only, leaving out one actor or, with 0, nobody. The list of recipients
// is a member that is reused, so frequent streams need no new allocation.
void RoomServer::SendToRoom(Room& room, Channel channel, const Bytes& data, int exceptActor) {
  recipients_.clear();
  for (const auto& [number, actor] : room.actors) {
    if (actor.active && number != exceptActor) recipients_.push_back(actor.peer);
  }
  transport_.SendMany(recipients_, channel, data);
}

// Takes the peer out of its room but leaves the connection alone. It does not erase the room, even
// when empty; Expire does that, so a Room reference held by a caller stays valid.
void RoomServer::LeaveRoom(PeerId, Peer& peer, bool keepSeat) {
  Room* room = RoomOf(peer);
  // Read before the fields are cleared; they are cleared even when the room is no longer found.
  const int number = peer.actor;
  peer.room.clear();
  peer.actor = 0;
  if (!room) return;
  auto it = room->actors.find(number);
  if (it == room->actors.end()) return;
  Log("player " + peer.nickname + " left " + room->name);
  // A kicked player's seat is free at once: it is not to come back, and the lobby lists the
  // room with that seat free.
  if (keepSeat && it->second.kickAt == 0) {
    it->second.active = false;
    it->second.leftAt = NowMs();
  } else {
    room->actors.erase(it);
  }
  // The seat is inactive or gone by now, so the messages that follow reach only the players who
  // remain, and PickMaster cannot choose the one who left.
  RemoveActorContent(*room, number);
  WireWriter left = Writer(ServerOp::PlayerLeft);
  left.I32(number);
  SendToRoom(*room, Channel::Reliable, left.Data());
  if (room->master == number) PickMaster(*room);
  if (room->ActiveCount() == 0) room->emptySince = NowMs();
  // The kept seat and the empty room both end by a timer, and Expire looks only at rooms named
  // here.
  timedRooms_.insert(room->name);
  listDirty_ = true;
}

// Drops everything the actor had buffered, objects and calls alike, in one pass, and collects the
// views of the objects on the way. Clients are told only about the objects, after the buffer is
// consistent again.
void RoomServer::RemoveActorContent(Room& room, int actor) {
  std::vector<int> views;
  std::erase_if(room.buffered, [&](const Room::Buffered& b) {
    if (b.owner != actor) return false;
    room.bufferedBytes -= b.message.size();
    if (b.name.empty()) views.push_back(b.view);
    return true;
  });
  for (int view : views) {
    room.objects.erase(view);
    WireWriter w = Writer(ServerOp::Destroyed);
    w.I32(view);
    SendToRoom(room, Channel::Reliable, w.Data());
  }
}

int RoomServer::LiveObjects(const Room& room, int actor) const {
  return static_cast<int>(std::count_if(room.objects.begin(), room.objects.end(), [actor](const auto& o) { return o.second == actor; }));
}

// False when no such key is configured, when the player has not set it, or when its value is not a
// true flag.
bool RoomServer::LevelLoaded(const Actor& actor) const {
  if (policy_.levelLoadedKey.empty()) return false;
  auto it = actor.properties.find(policy_.levelLoadedKey);
  const bool* loaded = it == actor.properties.end() ? nullptr : ValueAs<bool>(it->second);
  return loaded && *loaded;
}

// Chooses a new master after the old one has left and announces it. With no active player left,
// master stays 0 and nothing is sent.
void RoomServer::PickMaster(Room& room) {
  room.master = 0;
  // While the room waits for its level, one who has it loaded can start the match at once.
  if (room.masterLoadBy != 0) {
    for (const auto& [number, actor] : room.actors) {
      if (actor.active && LevelLoaded(actor)) {
        room.master = number;
        break;
      }
    }
  }
  for (const auto& [number, actor] : room.actors) {
    if (room.master != 0) break;
    // The map is ordered by number, so this finds the lowest active one: the player who entered
    // first among those present.
    if (actor.active) room.master = number;
  }
  if (room.master == 0) {
    room.masterLoadBy = 0;
    return;
  }
  // A new master that has not loaded the level gets the full time again, rather than what its
  // predecessor left over.
  if (room.masterLoadBy != 0 && !LevelLoaded(room.actors[room.master])) room.masterLoadBy = NowMs() + policy_.masterLoadMs;
  WireWriter w = Writer(ServerOp::MasterChanged);
  w.I32(room.master);
  SendToRoom(room, Channel::Reliable, w.Data());
}

// A write is taken whole or refused whole. The master may write any key that is not the server's;
// other players only the report described below.
bool RoomServer::HandleRoomProperties(Peer& peer, WireReader& in) {
  PropertyTable changes = in.Table(RoomLimits::kKeysPerTable, RoomLimits::kKeyBytes, RoomLimits::kTextValueBytes);
  if (!in.Done() || !TableFits(changes)) return false;
  Room* room = RoomOf(peer);
  auto refuse = [&](std::string_view why) {
    std::string line = "refused a room write from ";
    line.append(peer.nickname).append(": ").append(why);
    return Refusal(peer, line);
  };
  if (!room) return refuse("not in a room");
  // The same allowance covers writes to player properties.
  if (!Allow(peer.writes, RoomLimits::kWritesPerSecond)) return refuse("too many writes");
  if (!CleanTable(changes)) return refuse(kUncleanText);
  for (const auto& [k, v] : changes) {
    if (ServerOwnedKey(k)) return refuse("server key");
  }
  const bool startedKey = !policy_.startedKey.empty() && changes.count(policy_.startedKey) > 0;
  if (room->master != peer.actor) {
    // Everyone reports its match set-up done once the master has started it; nothing else, and
    // never back to false.
    const bool startedOnly = startedKey && changes.size() == 1 && ValueAs<bool>(changes.begin()->second) &&
                             *ValueAs<bool>(changes.begin()->second);
    if (!startedOnly) return refuse("not the master");
    if (!room->started) return refuse("the match has not started");
  } else if (startedKey) {
    const bool* value = ValueAs<bool>(changes.at(policy_.startedKey));
    // The master can also take the start back: false, or a value that is not a flag, clears it.
    room->started = value && *value;
  }
  // Merged on a copy, so the key limit applies after deletions and a refused write leaves the room
  // as it was.
  PropertyTable merged = room->properties;
  Merge(merged, changes);
  if (merged.size() > RoomLimits::kKeysPerTable) return refuse("too many keys");
  room->properties = std::move(merged);
  WireWriter w = Writer(ServerOp::RoomProperties);
  w.I32(peer.actor);
  // Only the changes go out, nulls included, so that clients can delete the same keys. The writer
  // gets them too.
  w.Table(changes);
  SendToRoom(*room, Channel::Reliable, w.Data());
  for (const auto& [k, v] : changes) {
    // A change that the lobby cannot see does not cost a new list.
    if (std::find(room->lobbyKeys.begin(), room->lobbyKeys.end(), k) != room->lobbyKeys.end()) listDirty_ = true;
  }
  return true;
}

// Works as room writes do, but on the writer's own seat, and values of the larger size are read
// where the policy allows them.
bool RoomServer::HandlePlayerProperties(Peer& peer, WireReader& in) {
  const std::int32_t target = in.I32();
  PropertyTable changes = in.Table(RoomLimits::kKeysPerTable, RoomLimits::kKeyBytes, RoomLimits::kLargeValueBytes);
  if (!in.Done() || !TableFits(changes)) return false;
  Room* room = RoomOf(peer);
  auto refuse = [&](std::string_view why) {
    std::string line = "refused a player write from ";
    line.append(peer.nickname).append(": ").append(why);
    return Refusal(peer, line);
  };
  if (!room) return refuse("not in a room");
  if (target != peer.actor) return refuse("not its own player");
  if (!Allow(peer.writes, RoomLimits::kWritesPerSecond)) return refuse("too many writes");
  if (!CleanTable(changes)) return refuse(kUncleanText);
  // A player may neither publish a password nor give itself the game master's mark.
  for (const std::string* key : {&policy_.passwordKey, &policy_.gameMasterKey}) {
    if (!key->empty() && changes.count(*key)) return refuse("server key");
  }
  Actor& actor = room->actors[peer.actor];
  PropertyTable merged = actor.properties;
  Merge(merged, changes);
  if (merged.size() > RoomLimits::kKeysPerTable) return refuse("too many keys");
  actor.properties = std::move(merged);
  WireWriter w = Writer(ServerOp::PlayerProperties);
  // The writer, then the player written to; the target check above makes them the same.
  w.I32(peer.actor);
  w.I32(peer.actor);
  w.Table(changes);
  SendToRoom(*room, Channel::Reliable, w.Data());
  return true;
}

// Changes one option, then sends all three, so that clients have the complete state after each
// message.
bool RoomServer::HandleOption(Peer& peer, WireReader& in) {
  const std::uint8_t option = in.U8();
  const std::int32_t value = in.I32();
  // Anything above the last option is rejected before the cast, so the switch covers all that gets
  // through.
  if (!in.Done() || option > static_cast<std::uint8_t>(RoomOption::MaxPlayers)) return false;
  Room* room = RoomOf(peer);
  if (!room || room->master != peer.actor) return Refusal(peer, "refused a room option from " + peer.nickname + ": not the master");
  switch (static_cast<RoomOption>(option)) {
    case RoomOption::Open: room->open = value != 0; break;
    case RoomOption::Visible: room->visible = value != 0; break;
    case RoomOption::MaxPlayers:
      // Lowering it below the present number removes no one; it only stops further joins.
      room->maxPlayers = std::clamp<int>(value, RoomLimits::kMinPlayers, RoomLimits::kMaxPlayers);
      break;
  }
  WireWriter w = Writer(ServerOp::RoomOptions);
  w.U8(room->open ? 1 : 0);
  w.U8(room->visible ? 1 : 0);
  w.I32(room->maxPlayers);
  SendToRoom(*room, Channel::Reliable, w.Data());
  listDirty_ = true;
  return true;
}

// With keep set, the password stays and only the lock marker is sent again. The password itself is
// never sent to the room.
bool RoomServer::HandlePassword(Peer& peer, WireReader& in) {
  const bool keep = in.Bool();
  std::string password = in.Text(RoomLimits::kPasswordBytes);
  if (!in.Done()) return false;
  Room* room = RoomOf(peer);
  if (!room || room->master != peer.actor) return Refusal(peer, "refused a password change from " + peer.nickname + ": not the master");
  if (!keep) room->password = std::move(password);
  if (policy_.lockKey.empty()) return true;
  PropertyTable lock{{policy_.lockKey, std::string(room->password.empty() ? "" : "1")}};
  room->properties[policy_.lockKey] = lock[policy_.lockKey];
  WireWriter w = Writer(ServerOp::RoomProperties);
  w.I32(peer.actor);
  w.Table(lock);
  SendToRoom(*room, Channel::Reliable, w.Data());
  listDirty_ = true;
  return true;
}

// Checks a remote call against the rule for its name and view, applies its effect on the server's
// state, then relays it. Calls without a rule pass with the default size limit.
bool RoomServer::HandleCall(Peer& peer, WireReader& in, std::size_t size) {
  const std::int32_t view = in.I32();
  std::string name = in.Text(RoomLimits::kNameBytes);
  const std::uint8_t target = in.U8();
  Arguments args = in.Args(RoomLimits::kCallArguments, RoomLimits::kLargeCallBytes);
  if (!in.Done() || name.empty() || target > static_cast<std::uint8_t>(CallTarget::Master)) return false;
  const CallRule* rule = policy_.Rule(name, view);
  // The size is that of the whole message, op byte included. Too large counts as a bad message,
  // not as a refusal.
  if (size > (rule ? rule->maxBytes : RoomLimits::kCallBytes)) return false;
  Room* room = RoomOf(peer);
  auto refuse = [&](std::string_view why) {
    std::string line = "refused call ";
    line.append(name).append(" from ").append(peer.nickname).append(": ").append(why);
    return Refusal(peer, line);
  };
  if (!room) return refuse("not in a room");
  if (!Allow(peer.calls, RoomLimits::kCallsPerSecond)) return refuse("too many calls");
  if (rule && rule->kind == CallRule::Kind::Kick) {
    const std::int32_t* victim = args.size() == 1 ? ValueAs<std::int32_t>(args[0]) : nullptr;
    if (!victim) return false;
    if (room->master != peer.actor) return refuse("not the master");
    auto it = room->actors.find(*victim);
    // A second kick does not move the deadline, and one for a player who is not there sets none.
    // The call is relayed in each case, which gives the client the grace time to leave by itself.
    if (it != room->actors.end() && it->second.active && it->second.kickAt == 0) {
      it->second.kickAt = NowMs() + kKickGraceMs;
      timedRooms_.insert(room->name);
    }
  }
  if (rule && rule->kind == CallRule::Kind::Chat) {
    if (args.size() != 3 || !ValueAs<std::string>(args[1]) || !ValueAs<std::string>(args[2])) return false;
    if (ValueAs<std::string>(args[1])->size() > RoomLimits::kChatBytes) return refuse("chat line too long");
    if (!CleanText(*ValueAs<std::string>(args[1])) || !CleanText(*ValueAs<std::string>(args[2]))) return refuse(kUncleanText);
    // The first argument names the sender. Null stands for a line from the system, which only the
    // master may send; otherwise it must be the caller's own number.
    const bool system = std::holds_alternative<std::monostate>(args[0]);
    const std::int32_t* who = ValueAs<std::int32_t>(args[0]);
    if (system ? room->master != peer.actor : (!who || *who != peer.actor)) return refuse("forged chat sender");
    // Comes after the other chat checks, so a line refused by them uses up none of the chat
    // allowance.
    if (!Allow(peer.chat, RoomLimits::kChatPerSecond)) return refuse("too many chat lines");
  }
  if (rule && rule->kind == CallRule::Kind::OwnerOnly && ViewOwner(view) != peer.actor) return refuse("not the object's owner");
  // The match starts from the master; the others report back only once it has.
  if (!policy_.startCall.empty() && name == policy_.startCall) {
    if (room->master != peer.actor) return refuse("not the master");
    // From here on the other players' reports that they have loaded are accepted.
    room->started = true;
  }
  if (!policy_.loadedCall.empty() && name == policy_.loadedCall) {
    if (!room->started) return refuse("the match has not started");
    if (room->master == peer.actor || static_cast<CallTarget>(target) != CallTarget::Master) return refuse("not for the master");
  }
  if (rule && rule->kind == CallRule::Kind::Report) {
    // Reports are kept per object, so only an object that is there can have one.
    if (!room->objects.count(view)) return refuse("no such object");
    const std::int64_t now = NowMs();
    // Old entries are cleared first, so the map holds only views reported within the last
    // kReportEveryMs.
    std::erase_if(peer.reports, [now](const auto& r) { return now - r.second >= kReportEveryMs; });
    auto last = peer.reports.find(view);
    if (last != peer.reports.end() && now - last->second < kReportEveryMs) return refuse("repeated report");
    peer.reports[view] = now;
  }
  WireWriter w = Writer(ServerOp::Call);
  w.I32(peer.actor);
  w.I32(view);
  w.Text(name);
  w.Args(args);
  switch (static_cast<CallTarget>(target)) {
    case CallTarget::All: SendToRoom(*room, Channel::Reliable, w.Data()); break;
    // The sender is seated and active, so the room has a master, and this lookup finds an existing
    // seat.
    case CallTarget::Master: Send(room->actors[room->master].peer, Channel::Reliable, w.Data()); break;
    case CallTarget::AllBuffered:
    case CallTarget::OthersBuffered: {
      // 0 leaves out no one, since actor numbers start at 1.
      const int except = static_cast<CallTarget>(target) == CallTarget::OthersBuffered ? peer.actor : 0;
      // One kept call per view and name: the newest replaces the older.
      std::erase_if(room->buffered, [&](const Room::Buffered& b) {
        // Matched by name and view whoever sent it, so a call by another player replaces it too.
        // An object has an empty name and is never matched, as empty call names were rejected
        // above.
        if (b.name != name || b.view != view) return false;
        room->bufferedBytes -= b.message.size();
        return true;
      });
      // Those present still get the call, but later joiners will not. The older call with the same
      // name and view is gone by then.
      if (room->bufferedBytes + w.Data().size() > RoomLimits::kBufferedBytesPerRoom) {
        SendToRoom(*room, Channel::Reliable, w.Data(), except);
        return refuse("room buffer full, not kept");
      }
      room->bufferedBytes += w.Data().size();
      room->buffered.push_back({peer.actor, view, name, w.Data()});
      SendToRoom(*room, Channel::Reliable, w.Data(), except);
      break;
    }
  }
  return true;
}

// Gives the object a view number, keeps its message for later joiners and tells the whole room,
// the sender included, which learns the number that way.
bool RoomServer::HandleInstantiate(Peer& peer, WireReader& in) {
  std::string path = in.Text(RoomLimits::kTextValueBytes);
  Arguments pose = in.Args(RoomLimits::kCallArguments, RoomLimits::kTextValueBytes);
  if (!in.Done() || path.empty()) return false;
  Room* room = RoomOf(peer);
  // Ignored without a strike: the message may have been sent before the player learned that it was
  // out of the room.
  if (!room) return true;
  if (!CleanText(path) || !policy_.Spawns(path)) return Refusal(peer, "refused an object from " + peer.nickname + ": not a thing the game spawns");
  Actor& actor = room->actors[peer.actor];
  // Three bounds: numbers given out over the seat's life, objects alive now, and calls per second.
  // The rate comes last, so an object refused by the first two uses up none of it.
  if (actor.nextObject >= kViewsPerActor || LiveObjects(*room, peer.actor) >= policy_.objectsPerActor ||
      !Allow(peer.calls, RoomLimits::kCallsPerSecond)) {
    return Refusal(peer, "refused an object from " + peer.nickname);
  }
  // The number carries its owner. If kViewsPerActor were 1000, the first object of actor 3 would
  // get 3001, and ViewOwner needs only the number to check who may act on it.
  const std::int32_t view = peer.actor * kViewsPerActor + actor.nextObject++;
  WireWriter w = Writer(ServerOp::Instantiated);
  w.I32(peer.actor);
  w.I32(view);
  w.Text(path);
  w.Args(pose);
  room->bufferedBytes += w.Data().size();
  // The empty name marks this entry as an object. Its size counts toward the bytes that limit how
  // many calls can be kept.
  room->buffered.push_back({peer.actor, view, {}, w.Data()});
  room->objects[view] = peer.actor;
  SendToRoom(*room, Channel::Reliable, w.Data());
  return true;
}

// Ownership is judged by the view number alone, so destroying an object that is already gone is
// harmless and is just announced again.
bool RoomServer::HandleDestroy(Peer& peer, WireReader& in) {
  const std::int32_t view = in.I32();
  if (!in.Done()) return false;
  Room* room = RoomOf(peer);
  if (!room) return true;
  if (ViewOwner(view) != peer.actor) return Refusal(peer, "refused a destroy from " + peer.nickname + ": not the owner");
  // The object and every call kept for its view go.
  room->objects.erase(view);
  std::erase_if(room->buffered, [&](const Room::Buffered& b) {
    if (b.view != view) return false;
    // Taken off while the entry still exists, to keep the sum true.
    room->bufferedBytes -= b.message.size();
    return true;
  });
  WireWriter w = Writer(ServerOp::Destroyed);
  w.I32(view);
  SendToRoom(*room, Channel::Reliable, w.Data());
  return true;
}

// Relays an object's state to the others. It is the frequent path, so refusals here are counted
// but not logged, and nothing is kept for later joiners.
bool RoomServer::HandleStream(Peer& peer, WireReader& in) {
  const std::int32_t view = in.I32();
  // A view into the received message, not a copy; it is valid only while that message lives, so it
  // is written out before returning.
  const auto data = in.BlobView(RoomLimits::kStreamBytes);
  if (!in.Done()) return false;
  Room* room = RoomOf(peer);
  if (!room) return true;
  // Only the sender's own objects stream; anything else is counted against it.
  if (ViewOwner(view) != peer.actor || !room->objects.count(view)) {
    ++dropped_;
    Strike(peer);
    return true;
  }
  // A flood counts against its sender as a refusal does.
  if (!Allow(peer.streams[view], RoomLimits::kStreamsPerSecondPerView)) {
    // Checked only for objects that exist, so made-up view numbers cannot grow the map of rates.
    ++dropped_;
    Strike(peer, kFloodStrike);
    return true;
  }
  WireWriter w;
  // One op byte, three 32-bit numbers and the 32-bit length of the blob, then the data, so the
  // buffer is allocated once.
  w.Reserve(1 + 4 * 4 + data.size());
  w.U8(static_cast<std::uint8_t>(ServerOp::Stream));
  w.I32(peer.actor);
  w.I32(view);
  w.I32(ServerTime());
  w.Blob(data);
  SendToRoom(*room, Channel::Sequenced, w.Data(), peer.actor);
  return true;
}

// An empty frame is a bad message. Frames go to everyone but the speaker on the unreliable
// channel, where a lost one is not sent again.
bool RoomServer::HandleVoice(Peer& peer, WireReader& in) {
  const auto frame = in.BlobView(RoomLimits::kVoiceFrameBytes);
  if (!in.Done() || frame.empty()) return false;
  Room* room = RoomOf(peer);
  if (!room) return true;
  if (!Allow(peer.voice, RoomLimits::kVoiceFramesPerSecond)) {
    ++dropped_;
    Strike(peer, kFloodStrike);
    return true;
  }
  WireWriter w = Writer(ServerOp::Voice);
  w.I32(peer.actor);
  w.Blob(frame);
  SendToRoom(*room, Channel::Unreliable, w.Data(), peer.actor);
  return true;
}

// Records the level for later joiners, marks the match as started and starts the time within which
// the master must have loaded it.
bool RoomServer::HandleLoadLevel(Peer& peer, WireReader& in) {
  const std::int32_t level = in.I32();
  if (!in.Done()) return false;
  Room* room = RoomOf(peer);
  if (!room || room->master != peer.actor) return Refusal(peer, "refused a level load from " + peer.nickname + ": not the master");
  room->level = level;
  room->started = true;
  if (!policy_.levelLoadedKey.empty() && policy_.masterLoadMs > 0) {
    room->masterLoadBy = NowMs() + policy_.masterLoadMs;
    // Without this, Expire would not see the deadline in a room that has no other timer.
    timedRooms_.insert(room->name);
  }
  WireWriter w = Writer(ServerOp::LoadLevel);
  w.I32(level);
  SendToRoom(*room, Channel::Reliable, w.Data(), peer.actor);
  return true;
}

// Replaces the whole list of keys that the lobby shows for the room; a key the policy does not
// allow is filtered out only when the list is built.
bool RoomServer::HandleLobbyKeys(Peer& peer, WireReader& in) {
  const std::uint32_t count = in.U32();
  std::vector<std::string> keys;
  if (count > RoomLimits::kKeysPerTable) in.Fail();
  for (std::uint32_t i = 0; in.Ok() && i < count; ++i) keys.push_back(in.Text(RoomLimits::kKeyBytes));
  if (!in.Done()) return false;
  Room* room = RoomOf(peer);
  if (!room || room->master != peer.actor) return Refusal(peer, "refused lobby keys from " + peer.nickname + ": not the master");
  if (!std::all_of(keys.begin(), keys.end(), CleanText)) return Refusal(peer, "refused lobby keys from " + peer.nickname + ": " + kUncleanText);
  room->lobbyKeys = std::move(keys);
  listDirty_ = true;
  return true;
}

// Runs every timer: missing hellos, overdue kicks, masters that do not load, kept seats, empty
// rooms and forgotten addresses. Within a room the order matters, since a removal can leave it
// empty.
void RoomServer::Expire() {
  const std::int64_t now = NowMs();
  // Collected first, because CutOff erases from the set being walked. The same is done for overdue
  // players below.
  std::vector<PeerId> silent;
  for (PeerId id : unintroduced_) {
    auto peer = peers_.find(id);
    if (peer != peers_.end() && now - peer->second.connectedAt >= limits_.helloMs) silent.push_back(id);
  }
  for (PeerId id : silent) CutOff(id, "no hello in time");
  // Only rooms with a timer running are looked at: a kept seat, a kick or no one left.
  for (auto name = timedRooms_.begin(); name != timedRooms_.end();) {
    auto it = rooms_.find(*name);
    if (it == rooms_.end()) {
      name = timedRooms_.erase(name);
      continue;
    }
    Room& room = it->second;
    // Kicked players who stayed: removed by the server.
    std::vector<PeerId> overdue;
    for (const auto& [number, actor] : room.actors) {
      if (actor.active && actor.kickAt != 0 && now >= actor.kickAt) overdue.push_back(actor.peer);
    }
    for (PeerId id : overdue) {
      auto peer = peers_.find(id);
      if (peer == peers_.end()) continue;
      Log("removed kicked player " + peer->second.nickname + " from " + room.name);
      // The player loses the seat but stays connected, and is told with Left as if it had asked to
      // leave.
      LeaveRoom(id, peer->second, false);
      Send(id, Channel::Reliable, Message(ServerOp::Left));
    }
    // A master that never loads the level it loaded for all would hold every other player.
    if (room.masterLoadBy != 0) {
      auto master = room.actors.find(room.master);
      const bool* started = policy_.startedKey.empty() ? nullptr : Find<bool>(room.properties, policy_.startedKey);
      // The wait ends when the master has loaded the level or the match is already marked as
      // started.
      if (master == room.actors.end() || !master->second.active || LevelLoaded(master->second) || (started && *started)) {
        room.masterLoadBy = 0;
      } else if (now >= room.masterLoadBy) {
        auto peer = peers_.find(master->second.peer);
        if (peer != peers_.end()) {
          // Copied, because LeaveRoom erases the seat that master points to.
          const PeerId id = master->second.peer;
          Log("removed master " + peer->second.nickname + " from " + room.name + ": did not load the level in " +
              std::to_string(policy_.masterLoadMs / 1000) + " s");
          // LeaveRoom picks the next master, which either has the level loaded or gets a deadline
          // of its own.
          LeaveRoom(id, peer->second, false);
          Send(id, Channel::Reliable, Message(ServerOp::Left));
        } else {
          room.masterLoadBy = 0;
        }
      }
    }
    // Frees the kept seats whose time is over, and with them places in a room that counted as
    // full.
    std::erase_if(room.actors, [&](const auto& a) { return !a.second.active && now - a.second.leftAt >= kPlayerTtlMs; });
    if (room.ActiveCount() == 0 && room.emptySince >= 0 && now - room.emptySince >= kEmptyRoomTtlMs) {
      Log("room " + room.name + " closed");
      // Noted by version, because the room will be gone when the next list is built.
      removedRooms_[room.version].push_back(room.name);
      listDirty_ = true;
      auto from = addresses_.find(room.creatorAddress);
      if (from != addresses_.end() && from->second.rooms > 0) --from->second.rooms;
      if (!room.creatorPlayer.empty()) Release(room.creatorPlayer, &Player::rooms);
      // The room reference and the iterator are dead from here on, so the loop goes on at once.
      rooms_.erase(it);
      name = timedRooms_.erase(name);
      continue;
    }
    // The name stays while any timer can still fire; otherwise the room is dropped from the set
    // until something starts one again.
    const bool waiting = room.ActiveCount() == 0 || room.masterLoadBy != 0 || std::any_of(room.actors.begin(), room.actors.end(), [](const auto& a) {
                           return !a.second.active || a.second.kickAt != 0;
                         });
    name = waiting ? std::next(name) : timedRooms_.erase(name);
  }
  // An address is remembered while it holds something or must still wait.
  std::erase_if(addresses_, [now](const auto& a) {
    return a.second.connections == 0 && a.second.rooms == 0 && now >= a.second.retryAt;
  });
}

// Builds the list for one version: the rooms with active players, then the removed ones.
std::vector<Bytes> RoomServer::RoomListMessages(const std::string& version, const std::vector<std::string>& removed) const {
  // Entries are written one by one; a message that would pass the bound is closed and the next
  // one begun, so any list reaches the lobby whole in several parts.
  std::vector<Bytes> messages;
  std::vector<Bytes> entries;
  for (const auto& [name, room] : rooms_) {
    // Empty rooms are left out in step with HandleJoin, which would refuse them.
    if (room.version != version || room.ActiveCount() == 0) continue;
    WireWriter w;
    w.Text(room.name);
    w.U8(room.open ? 1 : 0);
    w.U8(room.visible ? 1 : 0);
    w.U8(0);
    w.I32(room.ActiveCount());
    w.I32(room.maxPlayers);
    PropertyTable lobby;
    for (const auto& key : room.lobbyKeys) {
      // With no lobby keys in the policy, every key the room names may be shown.
      if (!policy_.lobbyKeys.empty() &&
          std::find(policy_.lobbyKeys.begin(), policy_.lobbyKeys.end(), key) == policy_.lobbyKeys.end()) {
        continue;
      }
      auto p = room.properties.find(key);
      // A value that is too large is left out whole, not shortened.
      if (p != room.properties.end() && ValueBytes(p->second) <= policy_.lobbyValueBytes) lobby[key] = p->second;
    }
    w.Table(lobby);
    entries.push_back(w.Data());
  }
  for (const std::string& name : removed) {
    WireWriter w;
    w.Text(name);
    w.U8(0);
    w.U8(0);
    // The flag that tells a removed room from a listed one. The other fields are still written, so
    // both kinds have the same layout.
    w.U8(1);
    w.I32(0);
    w.I32(0);
    w.Table({});
    entries.push_back(w.Data());
  }
  // The op byte and the 32-bit count of entries.
  const std::size_t header = 1 + 4;
  std::size_t from = 0;
  while (from < entries.size()) {
    std::size_t to = from;
    // With roomListBytes at 100 and entries of 40, 50 and 30 bytes, the first message takes 5 + 40
    // + 50 = 95 and the third entry starts a new one. An entry too large by itself still goes out
    // alone; otherwise the outer loop would not advance.
    std::size_t bytes = header;
    while (to < entries.size() && (to == from || bytes + entries[to].size() <= limits_.roomListBytes)) bytes += entries[to++].size();
    WireWriter w = Writer(ServerOp::RoomList);
    w.U32(static_cast<std::uint32_t>(to - from));
    Bytes message = w.Data();
    for (std::size_t k = from; k < to; ++k) message.insert(message.end(), entries[k].begin(), entries[k].end());
    messages.push_back(std::move(message));
    from = to;
  }
  // An empty lobby still gets a message with a count of 0, so the client knows that the answer has
  // come.
  if (messages.empty()) {
    WireWriter w = Writer(ServerOp::RoomList);
    w.U32(0);
    messages.push_back(w.Data());
  }
  return messages;
}

// For a peer that just entered the lobby; it has seen no earlier list, so removed rooms are not
// mentioned.
void RoomServer::SendRoomList(PeerId id, const std::string& version) {
  for (const Bytes& message : RoomListMessages(version, {})) Send(id, Channel::Reliable, message);
}

// Builds the messages once per version and sends them to every lobby peer of that version.
void RoomServer::SendRoomLists() {
  listDirty_ = false;
  std::map<std::string, std::vector<Bytes>> lists;
  for (const auto& [id, peer] : peers_) {
    if (peer.inLobby && !lists.count(peer.version)) lists[peer.version] = RoomListMessages(peer.version, removedRooms_[peer.version]);
  }
  // Cleared only after the lists are built, so each removal is announced once. Removals of a
  // version with no one in the lobby are dropped, as the next to enter gets a fresh list.
  removedRooms_.clear();
  for (const auto& [id, peer] : peers_) {
    if (!peer.inLobby) continue;
    for (const Bytes& message : lists[peer.version]) Send(id, Channel::Reliable, message);
  }
}

}  // namespace rooms
