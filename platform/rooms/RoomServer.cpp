#include "platform/rooms/RoomServer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Utf8Text.h"

namespace rooms {

struct RoomServer::Peer {
  bool hello = false;
  std::string nickname;
  std::string userId;
  std::string version;
  bool inLobby = false;
  std::string room;
  int actor = 0;
  int bad = 0;
  Rate calls;
  Rate writes;
  Rate chat;
  std::map<int, Rate> streams;
  Rate voice;
  bool gameMaster = false;
  std::map<int, std::int64_t> decalReports;  // view -> time of the last report passed
};

struct RoomServer::Actor {
  PeerId peer = 0;
  std::string nickname;
  std::string userId;
  PropertyTable properties;
  bool active = true;
  std::int64_t leftAt = 0;
  std::int64_t kickAt = 0;
  int nextObject = 1;
};

struct RoomServer::Room {
  struct Buffered {
    int owner = 0;
    int view = 0;
    std::string name;  // empty for an instantiated object
    Bytes message;
  };
  std::string name;
  std::string version;
  PropertyTable properties;
  std::vector<std::string> lobbyKeys;
  std::string password;
  bool open = true;
  bool visible = true;
  int maxPlayers = 4;
  int master = 0;
  int nextActor = 1;
  std::map<int, Actor> actors;
  std::int32_t level = -1;
  std::vector<Buffered> buffered;
  std::size_t bufferedBytes = 0;
  std::int64_t emptySince = -1;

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

bool ValueFits(const std::string& key, const RoomValue& value) {
  const std::size_t limit = key == kPlayerDataKey ? RoomLimits::kPlayerDataBytes : RoomLimits::kTextValueBytes;
  return ValueBytes(value) <= limit;
}

bool TableFits(const PropertyTable& table) {
  return std::all_of(table.begin(), table.end(), [](const auto& kv) { return ValueFits(kv.first, kv.second); });
}

// Keys the server alone writes: the lock marker follows the password, which never becomes a property.
bool ServerOwnedKey(const std::string& key) { return key == kLockKey || key == "Password"; }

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

RoomServer::RoomServer(ServerTransport& transport, const engine::Clock& clock, LogSink log)
    : transport_(transport), clock_(clock), log_(std::move(log)) {}

RoomServer::~RoomServer() = default;

std::int64_t RoomServer::NowMs() const { return static_cast<std::int64_t>(std::llround(clock_.Now() * 1000.0)); }

std::int32_t RoomServer::ServerTime() const {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(NowMs())));
}

void RoomServer::Log(std::string_view line) const {
  if (log_) log_(line);
}

bool RoomServer::Allow(Rate& rate, int perSecond) {
  const std::int64_t now = NowMs();
  while (!rate.times.empty() && now - rate.times.front() >= 1000) rate.times.pop_front();
  if (static_cast<int>(rate.times.size()) >= perSecond) return false;
  rate.times.push_back(now);
  return true;
}

RoomServer::Room* RoomServer::RoomOf(const Peer& peer) {
  if (peer.room.empty()) return nullptr;
  auto it = rooms_.find(peer.room);
  return it == rooms_.end() ? nullptr : &it->second;
}

bool RoomServer::IsMaster(const Peer& peer) {
  Room* room = RoomOf(peer);
  return room && room->master == peer.actor;
}

void RoomServer::Update() {
  events_.clear();
  transport_.Poll(events_);
  for (auto& e : events_) {
    switch (e.kind) {
      case TransportEvent::Kind::Connected:
        if (peers_.size() >= RoomLimits::kConnections) {
          Log("refused connection: server full");
          transport_.Disconnect(e.peer);
        } else {
          peers_[e.peer] = Peer{};
        }
        break;
      case TransportEvent::Kind::Disconnected: {
        auto it = peers_.find(e.peer);
        if (it == peers_.end()) break;
        LeaveRoom(e.peer, it->second, true);
        peers_.erase(it);
        break;
      }
      case TransportEvent::Kind::Received: {
        auto it = peers_.find(e.peer);
        if (it != peers_.end()) OnMessage(e.peer, it->second, e.channel, e.data);
        break;
      }
    }
  }
  Expire();
  if (listDirty_) SendRoomLists();
}

void RoomServer::OnMessage(PeerId id, Peer& peer, Channel channel, const Bytes& data) {
  if (data.empty() || data.size() > RoomLimits::kMessageBytes || !Handle(id, peer, channel, data)) {
    Drop(id, peer, "bad message");
    if (++peer.bad >= RoomLimits::kBadMessagesBeforeCut) {
      Log("cut off " + peer.nickname + ": too many bad messages");
      LeaveRoom(id, peer, true);
      transport_.Disconnect(id);
      peers_.erase(id);
    }
  }
}

void RoomServer::Drop(PeerId, Peer& peer, std::string_view why) {
  ++dropped_;
  std::string line = "dropped from ";
  line.append(peer.nickname.empty() ? "?" : peer.nickname).append(": ").append(why);
  Log(line);
}

bool RoomServer::Handle(PeerId id, Peer& peer, Channel channel, const Bytes& data) {
  WireReader in(data.data() + 1, data.size() - 1);
  const auto op = static_cast<ClientOp>(data[0]);
  if (op == ClientOp::Hello) return HandleHello(id, peer, in);
  if (!peer.hello) return false;
  // Streams travel sequenced, voice unreliably, everything else reliably.
  const Channel expected = op == ClientOp::Stream ? Channel::Sequenced
                           : op == ClientOp::Voice ? Channel::Unreliable
                                                   : Channel::Reliable;
  if (channel != expected) return false;
  switch (op) {
    case ClientOp::Ping: {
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
      if (!in.Done()) return false;
      peer.inLobby = true;
      Send(id, Channel::Reliable, Message(ServerOp::LobbyJoined));
      listDirty_ = true;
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

bool RoomServer::HandleHello(PeerId id, Peer& peer, WireReader& in) {
  if (peer.hello) return false;
  std::string nickname = in.Text(RoomLimits::kNicknameCodePoints * 4);
  std::string userId = in.Text(RoomLimits::kUserIdBytes);
  std::string version = in.Text(RoomLimits::kVersionBytes);
  std::string key;
  if (in.Ok() && !in.Done()) key = in.Text(RoomLimits::kPasswordBytes);
  if (!in.Done()) return false;
  const auto length = engine::CleanTextLength(nickname);
  if (!length || *length == 0 || *length > RoomLimits::kNicknameCodePoints || version.empty()) {
    Log("refused a connection: invalid nickname");
    Refuse(id, "invalid nickname: 1 to 30 characters, no control characters");
    transport_.Disconnect(id);
    peers_.erase(id);
    return true;
  }
  peer.hello = true;
  peer.nickname = std::move(nickname);
  peer.userId = std::move(userId);
  peer.version = std::move(version);
  peer.gameMaster = !key.empty() && gameMasterKeys_.count(key) > 0;
  WireWriter w = Writer(ServerOp::Welcome);
  w.I32(ConnectionCount());
  Send(id, Channel::Reliable, w.Data());
  return true;
}

bool RoomServer::HandleCreate(PeerId id, Peer& peer, WireReader& in) {
  const std::int32_t maxPlayers = in.I32();
  std::string password = in.Text(RoomLimits::kPasswordBytes);
  PropertyTable properties = in.Table(RoomLimits::kKeysPerTable, RoomLimits::kKeyBytes, RoomLimits::kPlayerDataBytes);
  const std::uint32_t keyCount = in.U32();
  std::vector<std::string> lobbyKeys;
  if (keyCount > RoomLimits::kKeysPerTable) in.Fail();
  for (std::uint32_t i = 0; in.Ok() && i < keyCount; ++i) lobbyKeys.push_back(in.Text(RoomLimits::kKeyBytes));
  if (!in.Done() || !TableFits(properties)) return false;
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
  for (auto it = properties.begin(); it != properties.end();) {
    if (ServerOwnedKey(it->first) || std::holds_alternative<std::monostate>(it->second)) {
      it = properties.erase(it);
    } else {
      ++it;
    }
  }
  std::string name;
  do {
    name = "room-" + std::to_string(nextRoom_++);
  } while (rooms_.count(name));
  Room& room = rooms_[name];
  room.name = name;
  room.version = peer.version;
  room.properties = std::move(properties);
  room.properties[kLockKey] = std::string(password.empty() ? "" : "1");
  room.lobbyKeys = std::move(lobbyKeys);
  room.password = std::move(password);
  room.maxPlayers = std::clamp<int>(maxPlayers, RoomLimits::kMinPlayers, RoomLimits::kMaxPlayers);
  Log("room " + name + " created by " + peer.nickname);
  EnterRoom(id, peer, room);
  return true;
}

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
  if (it == rooms_.end() || it->second.version != peer.version || it->second.ActiveCount() == 0) {
    return fail(RoomError::NotFound, "no such room");
  }
  Room& room = it->second;
  if (!room.open) return fail(RoomError::Closed, "room closed");
  if (static_cast<int>(room.actors.size()) >= room.maxPlayers) return fail(RoomError::Full, "room full");
  if (!room.password.empty() && password != room.password) return fail(RoomError::WrongPassword, "wrong password");
  EnterRoom(id, peer, room);
  return true;
}

void RoomServer::EnterRoom(PeerId id, Peer& peer, Room& room) {
  const int number = room.nextActor++;
  Actor& actor = room.actors[number];
  actor.peer = id;
  actor.nickname = peer.nickname;
  actor.userId = peer.userId;
  if (peer.gameMaster) actor.properties[kGameMasterKey] = true;
  peer.room = room.name;
  peer.actor = number;
  peer.inLobby = false;
  room.emptySince = -1;
  if (room.master == 0) room.master = number;
  WireWriter entered = Writer(ServerOp::PlayerEntered);
  entered.I32(number);
  entered.Text(actor.nickname);
  entered.Text(actor.userId);
  entered.Table(actor.properties);
  SendToRoom(room, Channel::Reliable, entered.Data(), number);
  SendJoined(id, room, number);
  listDirty_ = true;
}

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

void RoomServer::SendToRoom(Room& room, Channel channel, const Bytes& data, int exceptActor) {
  for (const auto& [number, actor] : room.actors) {
    if (actor.active && number != exceptActor) Send(actor.peer, channel, data);
  }
}

void RoomServer::LeaveRoom(PeerId, Peer& peer, bool keepSeat) {
  Room* room = RoomOf(peer);
  const int number = peer.actor;
  peer.room.clear();
  peer.actor = 0;
  if (!room) return;
  auto it = room->actors.find(number);
  if (it == room->actors.end()) return;
  Log("player " + peer.nickname + " left " + room->name);
  if (keepSeat) {
    it->second.active = false;
    it->second.leftAt = NowMs();
  } else {
    room->actors.erase(it);
  }
  RemoveActorContent(*room, number);
  WireWriter left = Writer(ServerOp::PlayerLeft);
  left.I32(number);
  SendToRoom(*room, Channel::Reliable, left.Data());
  if (room->master == number) PickMaster(*room);
  if (room->ActiveCount() == 0) room->emptySince = NowMs();
  listDirty_ = true;
}

void RoomServer::RemoveActorContent(Room& room, int actor) {
  std::vector<int> views;
  std::erase_if(room.buffered, [&](const Room::Buffered& b) {
    if (b.owner != actor) return false;
    room.bufferedBytes -= b.message.size();
    if (b.name.empty()) views.push_back(b.view);
    return true;
  });
  for (int view : views) {
    WireWriter w = Writer(ServerOp::Destroyed);
    w.I32(view);
    SendToRoom(room, Channel::Reliable, w.Data());
  }
}

void RoomServer::PickMaster(Room& room) {
  room.master = 0;
  for (const auto& [number, actor] : room.actors) {
    if (actor.active) {
      room.master = number;
      break;
    }
  }
  if (room.master == 0) return;
  WireWriter w = Writer(ServerOp::MasterChanged);
  w.I32(room.master);
  SendToRoom(room, Channel::Reliable, w.Data());
}

bool RoomServer::HandleRoomProperties(Peer& peer, WireReader& in) {
  PropertyTable changes = in.Table(RoomLimits::kKeysPerTable, RoomLimits::kKeyBytes, RoomLimits::kTextValueBytes);
  if (!in.Done() || !TableFits(changes)) return false;
  Room* room = RoomOf(peer);
  auto refuse = [&](std::string_view why) {
    ++dropped_;
    std::string line = "refused a room write from ";
    line.append(peer.nickname).append(": ").append(why);
    Log(line);
    return true;
  };
  if (!room) return refuse("not in a room");
  if (!Allow(peer.writes, RoomLimits::kWritesPerSecond)) return refuse("too many writes");
  for (const auto& [k, v] : changes) {
    if (ServerOwnedKey(k)) return refuse("server key");
  }
  if (room->master != peer.actor) {
    // Everyone reports its match set-up done; nothing else, and never back to false.
    const bool startedOnly = changes.size() == 1 && changes.begin()->first == kGameStartedKey &&
                             ValueAs<bool>(changes.begin()->second) && *ValueAs<bool>(changes.begin()->second);
    if (!startedOnly) return refuse("not the master");
  }
  PropertyTable merged = room->properties;
  Merge(merged, changes);
  if (merged.size() > RoomLimits::kKeysPerTable) return refuse("too many keys");
  room->properties = std::move(merged);
  WireWriter w = Writer(ServerOp::RoomProperties);
  w.I32(peer.actor);
  w.Table(changes);
  SendToRoom(*room, Channel::Reliable, w.Data());
  for (const auto& [k, v] : changes) {
    if (std::find(room->lobbyKeys.begin(), room->lobbyKeys.end(), k) != room->lobbyKeys.end()) listDirty_ = true;
  }
  return true;
}

bool RoomServer::HandlePlayerProperties(Peer& peer, WireReader& in) {
  const std::int32_t target = in.I32();
  PropertyTable changes = in.Table(RoomLimits::kKeysPerTable, RoomLimits::kKeyBytes, RoomLimits::kPlayerDataBytes);
  if (!in.Done() || !TableFits(changes)) return false;
  Room* room = RoomOf(peer);
  auto refuse = [&](std::string_view why) {
    ++dropped_;
    std::string line = "refused a player write from ";
    line.append(peer.nickname).append(": ").append(why);
    Log(line);
    return true;
  };
  if (!room) return refuse("not in a room");
  if (target != peer.actor) return refuse("not its own player");
  if (!Allow(peer.writes, RoomLimits::kWritesPerSecond)) return refuse("too many writes");
  if (changes.count("Password") || changes.count(kGameMasterKey)) return refuse("server key");
  Actor& actor = room->actors[peer.actor];
  PropertyTable merged = actor.properties;
  Merge(merged, changes);
  if (merged.size() > RoomLimits::kKeysPerTable) return refuse("too many keys");
  actor.properties = std::move(merged);
  WireWriter w = Writer(ServerOp::PlayerProperties);
  w.I32(peer.actor);
  w.I32(peer.actor);
  w.Table(changes);
  SendToRoom(*room, Channel::Reliable, w.Data());
  return true;
}

bool RoomServer::HandleOption(Peer& peer, WireReader& in) {
  const std::uint8_t option = in.U8();
  const std::int32_t value = in.I32();
  if (!in.Done() || option > static_cast<std::uint8_t>(RoomOption::MaxPlayers)) return false;
  Room* room = RoomOf(peer);
  if (!room || room->master != peer.actor) {
    ++dropped_;
    Log("refused a room option from " + peer.nickname + ": not the master");
    return true;
  }
  switch (static_cast<RoomOption>(option)) {
    case RoomOption::Open: room->open = value != 0; break;
    case RoomOption::Visible: room->visible = value != 0; break;
    case RoomOption::MaxPlayers:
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

bool RoomServer::HandlePassword(Peer& peer, WireReader& in) {
  const bool keep = in.Bool();
  std::string password = in.Text(RoomLimits::kPasswordBytes);
  if (!in.Done()) return false;
  Room* room = RoomOf(peer);
  if (!room || room->master != peer.actor) {
    ++dropped_;
    Log("refused a password change from " + peer.nickname + ": not the master");
    return true;
  }
  if (!keep) room->password = std::move(password);
  PropertyTable lock{{kLockKey, std::string(room->password.empty() ? "" : "1")}};
  room->properties[kLockKey] = lock[kLockKey];
  WireWriter w = Writer(ServerOp::RoomProperties);
  w.I32(peer.actor);
  w.Table(lock);
  SendToRoom(*room, Channel::Reliable, w.Data());
  listDirty_ = true;
  return true;
}

bool RoomServer::HandleCall(Peer& peer, WireReader& in, std::size_t size) {
  const std::int32_t view = in.I32();
  std::string name = in.Text(RoomLimits::kNameBytes);
  const std::uint8_t target = in.U8();
  Arguments args = in.Args(RoomLimits::kCallArguments, RoomLimits::kDecalCallBytes);
  if (!in.Done() || name.empty() || target > static_cast<std::uint8_t>(CallTarget::Master)) return false;
  const bool decal = name == kDecalCall;
  if (size > (decal ? RoomLimits::kDecalCallBytes + 1024 : RoomLimits::kCallBytes)) return false;
  Room* room = RoomOf(peer);
  auto refuse = [&](std::string_view why) {
    ++dropped_;
    std::string line = "refused call ";
    line.append(name).append(" from ").append(peer.nickname).append(": ").append(why);
    Log(line);
    return true;
  };
  if (!room) return refuse("not in a room");
  if (!Allow(peer.calls, RoomLimits::kCallsPerSecond)) return refuse("too many calls");
  if (view == kPlayerNetworkView && name == kKickCall) {
    const std::int32_t* victim = args.size() == 1 ? ValueAs<std::int32_t>(args[0]) : nullptr;
    if (!victim) return false;
    if (room->master != peer.actor) return refuse("not the master");
    auto it = room->actors.find(*victim);
    if (it != room->actors.end() && it->second.active && it->second.kickAt == 0) {
      it->second.kickAt = NowMs() + kKickGraceMs;
    }
  }
  if (view == kChatView && name == kChatCall) {
    if (args.size() != 3 || !ValueAs<std::string>(args[1]) || !ValueAs<std::string>(args[2])) return false;
    if (ValueAs<std::string>(args[1])->size() > RoomLimits::kChatBytes) return refuse("chat line too long");
    const bool system = std::holds_alternative<std::monostate>(args[0]);
    const std::int32_t* who = ValueAs<std::int32_t>(args[0]);
    if (system ? room->master != peer.actor : (!who || *who != peer.actor)) return refuse("forged chat sender");
    if (!Allow(peer.chat, RoomLimits::kChatPerSecond)) return refuse("too many chat lines");
  }
  // A car's decal and horn come from its owner only.
  if ((name == kDecalCall || name == kHornCall) && view / 1000 != peer.actor) return refuse("not the car's owner");
  if (name == kDecalReportCall) {
    const std::int64_t now = NowMs();
    auto last = peer.decalReports.find(view);
    if (last != peer.decalReports.end() && now - last->second < kDecalReportMs) return refuse("repeated report");
    peer.decalReports[view] = now;
  }
  WireWriter w = Writer(ServerOp::Call);
  w.I32(peer.actor);
  w.I32(view);
  w.Text(name);
  w.Args(args);
  switch (static_cast<CallTarget>(target)) {
    case CallTarget::All: SendToRoom(*room, Channel::Reliable, w.Data()); break;
    case CallTarget::Master: Send(room->actors[room->master].peer, Channel::Reliable, w.Data()); break;
    case CallTarget::AllBuffered:
    case CallTarget::OthersBuffered: {
      const int except = static_cast<CallTarget>(target) == CallTarget::OthersBuffered ? peer.actor : 0;
      // One kept call per view and name: the newest replaces the older.
      std::erase_if(room->buffered, [&](const Room::Buffered& b) {
        if (b.name != name || b.view != view) return false;
        room->bufferedBytes -= b.message.size();
        return true;
      });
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

bool RoomServer::HandleInstantiate(Peer& peer, WireReader& in) {
  std::string path = in.Text(RoomLimits::kTextValueBytes);
  Arguments pose = in.Args(RoomLimits::kCallArguments, RoomLimits::kTextValueBytes);
  if (!in.Done() || path.empty()) return false;
  Room* room = RoomOf(peer);
  if (!room) return true;
  Actor& actor = room->actors[peer.actor];
  if (actor.nextObject > RoomLimits::kObjectsPerActor || !Allow(peer.calls, RoomLimits::kCallsPerSecond)) {
    ++dropped_;
    Log("refused an object from " + peer.nickname);
    return true;
  }
  const std::int32_t view = peer.actor * 1000 + actor.nextObject++;
  WireWriter w = Writer(ServerOp::Instantiated);
  w.I32(peer.actor);
  w.I32(view);
  w.Text(path);
  w.Args(pose);
  room->bufferedBytes += w.Data().size();
  room->buffered.push_back({peer.actor, view, {}, w.Data()});
  SendToRoom(*room, Channel::Reliable, w.Data());
  return true;
}

bool RoomServer::HandleDestroy(Peer& peer, WireReader& in) {
  const std::int32_t view = in.I32();
  if (!in.Done()) return false;
  Room* room = RoomOf(peer);
  if (!room) return true;
  if (view / 1000 != peer.actor) {
    ++dropped_;
    Log("refused a destroy from " + peer.nickname + ": not the owner");
    return true;
  }
  // The object and every call kept for its view go.
  std::erase_if(room->buffered, [&](const Room::Buffered& b) {
    if (b.view != view) return false;
    room->bufferedBytes -= b.message.size();
    return true;
  });
  WireWriter w = Writer(ServerOp::Destroyed);
  w.I32(view);
  SendToRoom(*room, Channel::Reliable, w.Data());
  return true;
}

bool RoomServer::HandleStream(Peer& peer, WireReader& in) {
  const std::int32_t view = in.I32();
  Bytes data = in.Blob(RoomLimits::kStreamBytes);
  if (!in.Done()) return false;
  Room* room = RoomOf(peer);
  if (!room || view / 1000 != peer.actor) return true;
  if (!Allow(peer.streams[view], RoomLimits::kStreamsPerSecondPerView)) {
    ++dropped_;
    return true;
  }
  WireWriter w = Writer(ServerOp::Stream);
  w.I32(peer.actor);
  w.I32(view);
  w.I32(ServerTime());
  w.Blob(data);
  SendToRoom(*room, Channel::Sequenced, w.Data(), peer.actor);
  return true;
}

bool RoomServer::HandleVoice(Peer& peer, WireReader& in) {
  Bytes frame = in.Blob(RoomLimits::kVoiceFrameBytes);
  if (!in.Done() || frame.empty()) return false;
  Room* room = RoomOf(peer);
  if (!room) return true;
  if (!Allow(peer.voice, RoomLimits::kVoiceFramesPerSecond)) {
    ++dropped_;
    return true;
  }
  WireWriter w = Writer(ServerOp::Voice);
  w.I32(peer.actor);
  w.Blob(frame);
  SendToRoom(*room, Channel::Unreliable, w.Data(), peer.actor);
  return true;
}

bool RoomServer::HandleLoadLevel(Peer& peer, WireReader& in) {
  const std::int32_t level = in.I32();
  if (!in.Done()) return false;
  Room* room = RoomOf(peer);
  if (!room || room->master != peer.actor) {
    ++dropped_;
    Log("refused a level load from " + peer.nickname + ": not the master");
    return true;
  }
  room->level = level;
  WireWriter w = Writer(ServerOp::LoadLevel);
  w.I32(level);
  SendToRoom(*room, Channel::Reliable, w.Data(), peer.actor);
  return true;
}

bool RoomServer::HandleLobbyKeys(Peer& peer, WireReader& in) {
  const std::uint32_t count = in.U32();
  std::vector<std::string> keys;
  if (count > RoomLimits::kKeysPerTable) in.Fail();
  for (std::uint32_t i = 0; in.Ok() && i < count; ++i) keys.push_back(in.Text(RoomLimits::kKeyBytes));
  if (!in.Done()) return false;
  Room* room = RoomOf(peer);
  if (!room || room->master != peer.actor) {
    ++dropped_;
    Log("refused lobby keys from " + peer.nickname + ": not the master");
    return true;
  }
  room->lobbyKeys = std::move(keys);
  listDirty_ = true;
  return true;
}

void RoomServer::Expire() {
  const std::int64_t now = NowMs();
  for (auto it = rooms_.begin(); it != rooms_.end();) {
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
      LeaveRoom(id, peer->second, false);
      Send(id, Channel::Reliable, Message(ServerOp::Left));
    }
    std::erase_if(room.actors, [&](const auto& a) { return !a.second.active && now - a.second.leftAt >= kPlayerTtlMs; });
    if (room.ActiveCount() == 0 && room.emptySince >= 0 && now - room.emptySince >= kEmptyRoomTtlMs) {
      Log("room " + room.name + " closed");
      removedRooms_[room.version].push_back(room.name);
      listDirty_ = true;
      it = rooms_.erase(it);
    } else {
      ++it;
    }
  }
}

void RoomServer::SendRoomLists() {
  listDirty_ = false;
  std::map<std::string, Bytes> lists;
  std::set<std::string> versions;
  for (const auto& [id, peer] : peers_) {
    if (peer.inLobby) versions.insert(peer.version);
  }
  for (const std::string& version : versions) {
    std::vector<const Room*> listed;
    for (const auto& [name, room] : rooms_) {
      if (room.version == version && room.ActiveCount() > 0) listed.push_back(&room);
    }
    const auto& removed = removedRooms_[version];
    WireWriter w = Writer(ServerOp::RoomList);
    w.U32(static_cast<std::uint32_t>(listed.size() + removed.size()));
    for (const Room* room : listed) {
      w.Text(room->name);
      w.U8(room->open ? 1 : 0);
      w.U8(room->visible ? 1 : 0);
      w.U8(0);
      w.I32(room->ActiveCount());
      w.I32(room->maxPlayers);
      PropertyTable lobby;
      for (const auto& key : room->lobbyKeys) {
        auto p = room->properties.find(key);
        if (p != room->properties.end()) lobby[key] = p->second;
      }
      w.Table(lobby);
    }
    for (const std::string& name : removed) {
      w.Text(name);
      w.U8(0);
      w.U8(0);
      w.U8(1);
      w.I32(0);
      w.I32(0);
      w.Table({});
    }
    lists[version] = w.Data();
  }
  removedRooms_.clear();
  for (const auto& [id, peer] : peers_) {
    if (peer.inLobby) Send(id, Channel::Reliable, lists[peer.version]);
  }
}

}  // namespace rooms
