/*
 * Runs the client's side of the room protocol as a state machine driven by Pump. Pump first runs
 * deferred notices, then turns transport events into state changes and messages, and sends the
 * periodic ping. Handle decides whether a message is dispatched now or held while a level loads,
 * and Dispatch updates room_ before it tells the listeners. Outgoing calls only write a message;
 * the local copy of the room changes when the server's answer arrives. Connect starts the cycle,
 * and Reset returns to the disconnected state from wherever it stood.
 */
#include "platform/rooms/RoomClient.h"

#include <cmath>

#include "platform/engine/Log.h"

namespace rooms {

// The texts differ from the enumerator names, for example ConnectionLost gives "ClientTimeout", so
// code that compares them must use these.
const char* DisconnectCauseName(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::None: return "None";
    case DisconnectCause::Requested: return "DisconnectByClientLogic";
    case DisconnectCause::ConnectFailed: return "ExceptionOnConnect";
    case DisconnectCause::Refused: return "DisconnectByServerLogic";
    case DisconnectCause::ConnectionLost: return "ClientTimeout";
  }
  return "None";
}

RoomClient::RoomClient(ClientTransport& transport, const engine::Clock& clock) : transport_(transport), clock_(clock) {}

// Closes the transport without telling the listeners, since no later Pump will run.
RoomClient::~RoomClient() {
  if (state_ != ClientState::Disconnected) transport_.Disconnect();
}

void RoomClient::AddListener(RoomListener* listener) {
  // A listener added twice is stored once, so it does not hear an event twice.
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

void RoomClient::RemoveListener(RoomListener* listener) { std::erase(listeners_, listener); }

// The result points into room_, so it must not be kept across a Pump, a Disconnect or anything
// else that changes the player list.
const RoomPlayer* RoomClient::Player(int actor) const {
  auto it = room_.players.find(actor);
  return it == room_.players.end() ? nullptr : &it->second;
}

void RoomClient::Connect(const std::string& address, const std::string& nickname, const std::string& userId,
                         const std::string& gameVersion, const std::string& gameMasterKey, const std::string& ticket) {
  // A connect during an attempt or a live connection is ignored; Disconnect must come first.
  if (state_ != ClientState::Disconnected) return;
  ticket_ = ticket;
  nickname_ = nickname;
  userId_ = userId;
  version_ = gameVersion;
  gameMasterKey_ = gameMasterKey;
  // Pump reads this text to tell a refusal from a failed connect, so one left from an earlier
  // attempt would give the wrong cause.
  refusal_.clear();
  // Without the pinned key that may follow "#": the host and port say which server it is.
  address_ = address.substr(0, address.find('#'));
  state_ = ClientState::Connecting;
  if (!transport_.Connect(address)) {
    // Deferred so that OnDisconnected does not run inside the caller's Connect.
    Later([this] { Lost(DisconnectCause::ConnectFailed); });
  }
}

void RoomClient::Disconnect() {
  if (state_ == ClientState::Disconnected) return;
  transport_.Disconnect();
  // The state goes now, so a connect may follow at once; the listeners hear it in the next pump.
  const bool wasInRoom = Reset(DisconnectCause::Requested);
  Later([this, wasInRoom] { NotifyLost(DisconnectCause::Requested, wasInRoom); });
}

void RoomClient::Lost(DisconnectCause cause) {
  // A transport that failed for a reason of its own has said it with the address already.
  if (!quiet_ && cause == DisconnectCause::ConnectFailed && transport_.LastFailure() == ConnectFailure::None) {
    engine::Log::Warning("room server " + address_ + " does not answer; not connected");
  }
  // Reset runs before NotifyLost is entered, so listeners already see the disconnected state and
  // may connect again from their callback.
  NotifyLost(cause, Reset(cause));
}

// Whether a room was open is read from its name before room_ is cleared; callers need the answer
// to know if OnLeftRoom is due. Messages held for a level load are dropped with the room.
bool RoomClient::Reset(DisconnectCause cause) {
  const bool wasInRoom = !room_.name.empty();
  state_ = ClientState::Disconnected;
  cause_ = cause;
  inLobby_ = false;
  loadingLevel_ = false;
  heldBack_.clear();
  room_ = {};
  localActor_ = 0;
  timeKnown_ = false;
  leaving_ = false;
  return wasInRoom;
}

void RoomClient::NotifyLost(DisconnectCause cause, bool wasInRoom) {
  // Listeners hear that the room is gone before they hear that the connection is.
  if (wasInRoom) Notify([](RoomListener& l) { l.OnLeftRoom(); });
  Notify([cause](RoomListener& l) { l.OnDisconnected(cause); });
}

void RoomClient::Send(ClientOp op, WireWriter& w, Channel channel) {
  Bytes& data = w.Data();
  // The op byte goes in front of the body, where Dispatch expects it on the way in. This changes
  // the writer's own buffer, so a writer serves for one send.
  data.insert(data.begin(), static_cast<std::uint8_t>(op));
  transport_.Send(channel, data);
}

std::int32_t RoomClient::ServerTimestamp() const {
  // Carries the last pong's server time forward by the local clock: a base of 5000 ms and 2 s
  // since then give 7000.
  const double ms = serverBase_ + (Now() - localBase_) * 1000.0;
  // The value passes through 64 bits and then wraps to 32, since converting a double that does not
  // fit an int32 directly is undefined: 3000000000 becomes -1294967296. Compare two stamps by
  // their difference, not their order.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(std::llround(ms))));
}

void RoomClient::Pump() {
  while (!later_.empty()) {
    // Taken off the queue before it runs, because the task may queue or start something itself.
    // Tasks queued meanwhile still run in this pump.
    auto f = std::move(later_.front());
    later_.pop_front();
    f();
  }
  events_.clear();
  transport_.Poll(events_);
  for (auto& e : events_) {
    if (e.kind == TransportEvent::Kind::Connected) {
      // The client may have disconnected since the attempt began; a late Connected must not send a
      // Hello.
      if (state_ != ClientState::Connecting) continue;
      WireWriter w;
      w.Text(nickname_);
      w.Text(userId_);
      w.Text(version_);
      // The two last texts are optional and told apart by position. With a ticket but no key, an
      // empty key is still written so that the ticket stays the fifth text.
      if (!gameMasterKey_.empty() || !ticket_.empty()) w.Text(gameMasterKey_);
      if (!ticket_.empty()) w.Text(ticket_);
      Send(ClientOp::Hello, w);
    } else if (e.kind == TransportEvent::Kind::Disconnected) {
      // Disconnect has already reset the state and queued its own notice, so the transport's event
      // adds nothing.
      if (state_ == ClientState::Disconnected) continue;
      // While connecting, a stored refusal text gives Refused and none gives ConnectFailed. After
      // Welcome, the same event means ConnectionLost.
      Lost(state_ == ClientState::Connecting ? (refusal_.empty() ? DisconnectCause::ConnectFailed : DisconnectCause::Refused)
                                             : DisconnectCause::ConnectionLost);
    } else if (state_ != ClientState::Disconnected) {
      Handle(e.data);
    }
  }
  if (IsConnectedAndReady() && Now() - lastPingSent_ >= kPingInterval) {
    lastPingSent_ = Now();
    WireWriter w;
    // The local time in milliseconds, wrapped to 32 bits; the pong returns it so that the round
    // trip can be measured.
    w.U32(static_cast<std::uint32_t>(static_cast<std::int64_t>(std::llround(Now() * 1000.0))));
    Send(ClientOp::Ping, w);
  }
}

void RoomClient::Handle(const Bytes& data) {
  // Without an op byte there is nothing to read, and Dispatch relies on at least one byte.
  if (data.empty()) return;
  const auto op = static_cast<ServerOp>(data[0]);
  // While the game loads a scene, room traffic waits so that it reaches the loaded scene in order.
  const bool roomTraffic = op != ServerOp::Pong && op != ServerOp::RoomList && op != ServerOp::Refused;
  if (loadingLevel_ && roomTraffic) {
    // Voice is live: a frame held through a load would only play late.
    if (op == ServerOp::Voice) return;
    // The whole message is kept, op byte included, so that Dispatch can take it later as if it had
    // just come.
    heldBack_.push_back(data);
    return;
  }
  Dispatch(data);
}

// The game must call this after each OnLoadLevel, or room traffic stays held. A replayed message
// may start another load, which stops the loop: with Call, LoadLevel, Call held, the first call is
// delivered and the last waits for the next LevelLoaded.
void RoomClient::LevelLoaded() {
  loadingLevel_ = false;
  while (!loadingLevel_ && !heldBack_.empty()) {
    // Moved out before Dispatch, which may clear heldBack_ when the message is Left or a listener
    // disconnects.
    Bytes next = std::move(heldBack_.front());
    heldBack_.pop_front();
    Dispatch(next);
  }
}

// Reads one message and applies it. The room is updated first and the listeners told after, so a
// callback that queries the client sees the new state. Needs a message of at least one byte.
void RoomClient::Dispatch(const Bytes& data) {
  WireReader in(data.data() + 1, data.size() - 1);
  constexpr std::size_t kAny = RoomLimits::kMessageBytes;
  auto readPlayer = [&](RoomPlayer& p) {
    p.actor = in.I32();
    p.nickname = in.Text(kAny);
    p.userId = in.Text(kAny);
    p.properties = in.Table(1024, kAny, kAny);
    // Depends on localActor_, so Joined must read that number before its players.
    p.isLocal = p.actor == localActor_;
  };
  switch (static_cast<ServerOp>(data[0])) {
    case ServerOp::Welcome:
      connections_ = in.I32();
      if (state_ != ClientState::Connecting) return;
      state_ = ClientState::ConnectedToMaster;
      cause_ = DisconnectCause::None;
      // Puts the last ping far in the past, so the first one does not wait for kPingInterval and
      // server time is known soon.
      lastPingSent_ = -1e9;
      Notify([](RoomListener& l) { l.OnConnectedToMaster(); });
      return;
    case ServerOp::Refused:
      // Only stored and logged here; the Disconnected event that follows turns it into the cause
      // Refused.
      refusal_ = in.Text(kAny);
      if (!quiet_) engine::Log::Warning("room server " + address_ + " refused the connection: " + refusal_);
      return;
    case ServerOp::Pong: {
      const std::uint32_t sent = in.U32();
      const std::int32_t server = in.I32();
      connections_ = in.I32();
      if (!in.Ok()) return;
      const double now = Now();
      const std::uint32_t nowMs = static_cast<std::uint32_t>(static_cast<std::int64_t>(std::llround(now * 1000.0)));
      // Unsigned subtraction stays right when the millisecond count wraps: sent 4294967290 and now
      // 10 give 16.
      ping_ = static_cast<int>(nowMs - sent);
      // Half the round trip is added for the way back: server time 5000 and a ping of 80 give 5040
      // at local time now. The unsigned cast turns a wrapped negative stamp into its positive
      // count, which ServerTimestamp wraps again.
      serverBase_ = static_cast<double>(static_cast<std::uint32_t>(server)) + ping_ / 2.0;
      localBase_ = now;
      timeKnown_ = true;
      return;
    }
    case ServerOp::LobbyJoined:
      inLobby_ = true;
      Notify([](RoomListener& l) { l.OnJoinedLobby(); });
      return;
    case ServerOp::LobbyLeft:
      inLobby_ = false;
      Notify([](RoomListener& l) { l.OnLeftLobby(); });
      return;
    case ServerOp::RoomList: {
      const std::uint32_t n = in.U32();
      std::vector<RoomInfo> list;
      // The count comes from the message, so the loop also stops at the first failed read instead
      // of trusting n.
      for (std::uint32_t i = 0; in.Ok() && i < n; ++i) {
        RoomInfo r;
        r.name = in.Text(kAny);
        r.open = in.Bool();
        r.visible = in.Bool();
        r.removed = in.Bool();
        r.playerCount = in.I32();
        r.maxPlayers = in.I32();
        r.properties = in.Table(1024, kAny, kAny);
        list.push_back(std::move(r));
      }
      if (!in.Done()) return;
      Notify([&list](RoomListener& l) { l.OnRoomListUpdate(list); });
      return;
    }
    case ServerOp::Joined: {
      // Built aside so that a malformed message does not leave a half-filled room_.
      CurrentRoom room;
      room.name = in.Text(kAny);
      localActor_ = in.I32();
      room.master = in.I32();
      room.properties = in.Table(1024, kAny, kAny);
      room.open = in.Bool();
      room.visible = in.Bool();
      room.maxPlayers = in.I32();
      const std::int32_t level = in.I32();
      const std::uint32_t n = in.U32();
      for (std::uint32_t i = 0; in.Ok() && i < n; ++i) {
        RoomPlayer p;
        readPlayer(p);
        room.players[p.actor] = std::move(p);
      }
      if (!in.Done()) return;
      room_ = std::move(room);
      state_ = ClientState::InRoom;
      leaving_ = false;
      inLobby_ = false;
      Notify([](RoomListener& l) { l.OnJoinedRoom(); });
      // A level of 0 or more is one this client has to load to catch up; the master is not sent
      // into it here. OnJoinedRoom comes first, so listeners know the room before the load begins.
      if (level >= 0 && !IsMaster()) {
        // Set before the callback, so a listener that loads at once can call LevelLoaded from
        // inside it.
        loadingLevel_ = true;
        Notify([level](RoomListener& l) { l.OnLoadLevel(level); });
      }
      return;
    }
    case ServerOp::JoinFailed: {
      const auto code = static_cast<RoomError>(in.I32());
      const std::string reason = in.Text(kAny);
      // Only a pending join goes back; a late failure must not change any other state.
      if (state_ == ClientState::Joining) state_ = ClientState::ConnectedToMaster;
      // The answer is the same for both requests, so creating_ decides which callback hears it.
      if (!creating_) {
        Notify([&](RoomListener& l) { l.OnJoinRoomFailed(code, reason); });
      } else {
        Notify([&](RoomListener& l) { l.OnCreateRoomFailed(code, reason); });
      }
      creating_ = false;
      return;
    }
    case ServerOp::Left:
      if (room_.name.empty()) return;
      room_ = {};
      localActor_ = 0;
      loadingLevel_ = false;
      // Messages still queued behind this one are dropped with the room.
      heldBack_.clear();
      state_ = ClientState::ConnectedToMaster;
      leaving_ = false;
      Notify([](RoomListener& l) { l.OnLeftRoom(); });
      return;
    case ServerOp::PlayerEntered: {
      RoomPlayer p;
      readPlayer(p);
      if (!in.Done() || room_.name.empty()) return;
      const int actor = p.actor;
      room_.players[actor] = std::move(p);
      Notify([&](RoomListener& l) { l.OnPlayerEntered(room_.players[actor]); });
      return;
    }
    case ServerOp::PlayerLeft: {
      const int actor = in.I32();
      auto it = room_.players.find(actor);
      if (it == room_.players.end()) return;
      // Taken out before the erase, so listeners get the player's last data while Player already
      // returns null for that actor.
      const RoomPlayer gone = std::move(it->second);
      room_.players.erase(it);
      Notify([&](RoomListener& l) { l.OnPlayerLeft(gone); });
      return;
    }
    case ServerOp::MasterChanged: {
      room_.master = in.I32();
      if (const RoomPlayer* p = Player(room_.master)) {
        // Listeners get a copy, since a callback may change the player list the pointer leads
        // into.
        const RoomPlayer copy = *p;
        Notify([&](RoomListener& l) { l.OnMasterChanged(copy); });
      }
      return;
    }
    case ServerOp::RoomProperties: {
      // Read only to step past it to the table.
      in.I32();
      const PropertyTable changes = in.Table(1024, kAny, kAny);
      if (!in.Done()) return;
      for (const auto& [k, v] : changes) {
        // An empty value means the key is removed: changes of a to empty and b to 2 erase a and
        // set b. Listeners get the same table, so they see removals as empty values.
        if (std::holds_alternative<std::monostate>(v)) {
          room_.properties.erase(k);
        } else {
          room_.properties[k] = v;
        }
      }
      Notify([&](RoomListener& l) { l.OnRoomPropertiesChanged(changes); });
      return;
    }
    case ServerOp::PlayerProperties: {
      in.I32();
      const int actor = in.I32();
      const PropertyTable changes = in.Table(1024, kAny, kAny);
      auto it = room_.players.find(actor);
      if (!in.Done() || it == room_.players.end()) return;
      for (const auto& [k, v] : changes) {
        if (std::holds_alternative<std::monostate>(v)) {
          it->second.properties.erase(k);
        } else {
          it->second.properties[k] = v;
        }
      }
      // A copy, because a listener that disconnects would clear the map entry behind the iterator.
      const RoomPlayer copy = it->second;
      Notify([&](RoomListener& l) { l.OnPlayerPropertiesChanged(copy, changes); });
      return;
    }
    // Changes the stored options without a callback; whoever shows them has to read them from the
    // room.
    case ServerOp::RoomOptions:
      room_.open = in.Bool();
      room_.visible = in.Bool();
      room_.maxPlayers = in.I32();
      return;
    case ServerOp::Call: {
      const int sender = in.I32();
      const int view = in.I32();
      const std::string name = in.Text(kAny);
      const Arguments args = in.Args(1024, kAny);
      if (!in.Done()) return;
      Notify([&](RoomListener& l) { l.OnCall(sender, view, name, args); });
      return;
    }
    case ServerOp::Instantiated: {
      const int owner = in.I32();
      const int view = in.I32();
      const std::string path = in.Text(kAny);
      const Arguments pose = in.Args(1024, kAny);
      if (!in.Done()) return;
      Notify([&](RoomListener& l) { l.OnInstantiated(owner, view, path, pose); });
      return;
    }
    case ServerOp::Destroyed: {
      const int view = in.I32();
      if (!in.Done()) return;
      Notify([&](RoomListener& l) { l.OnDestroyed(view); });
      return;
    }
    case ServerOp::Stream: {
      const int sender = in.I32();
      const int view = in.I32();
      const std::int32_t time = in.I32();
      const Bytes state = in.Blob(kAny);
      if (!in.Done()) return;
      // Read once, so all listeners get the same time. It is the time of dispatch, so a state held
      // through a level load counts as arriving when it is replayed.
      const double arrival = Now();
      Notify([&](RoomListener& l) { l.OnStream(sender, view, time, state, arrival); });
      return;
    }
    case ServerOp::Voice: {
      const int sender = in.I32();
      // SendVoice applies the same size limit on the way out.
      const Bytes frame = in.Blob(RoomLimits::kVoiceFrameBytes);
      if (!in.Done() || !InRoom()) return;
      Notify([&](RoomListener& l) { l.OnVoice(sender, frame); });
      return;
    }
    case ServerOp::LoadLevel: {
      const int scene = in.I32();
      if (!in.Done() || room_.name.empty()) return;
      // Unlike the level in Joined, this applies to the master too. Room traffic is held from here
      // until LevelLoaded.
      loadingLevel_ = true;
      Notify([scene](RoomListener& l) { l.OnLoadLevel(scene); });
      return;
    }
  }
}

void RoomClient::JoinLobby() {
  if (!IsConnectedAndReady()) return;
  WireWriter w;
  // The writer is empty, so the message is the op byte alone.
  Send(ClientOp::JoinLobby, w);
}

void RoomClient::LeaveLobby() {
  if (!IsConnectedAndReady()) return;
  WireWriter w;
  Send(ClientOp::LeaveLobby, w);
}

void RoomClient::CreateRoom(const CreateOptions& options) {
  if (state_ != ClientState::ConnectedToMaster) {
    // Every state but Disconnected reports AlreadyInRoom, including a connect or join still in
    // progress.
    const RoomError code = state_ == ClientState::Disconnected ? RoomError::NotConnected : RoomError::AlreadyInRoom;
    // Deferred to Pump, so the caller does not get the failure callback inside its own call.
    Later([this, code] { Notify([code](RoomListener& l) { l.OnCreateRoomFailed(code, "not ready to create"); }); });
    return;
  }
  WireWriter w;
  w.I32(options.maxPlayers);
  w.Text(options.password);
  w.Table(options.properties);
  w.U32(static_cast<std::uint32_t>(options.lobbyKeys.size()));
  for (const auto& k : options.lobbyKeys) w.Text(k);
  // Blocks a second create or join until Joined or JoinFailed answers this one.
  state_ = ClientState::Joining;
  creating_ = true;
  Send(ClientOp::CreateRoom, w);
}

void RoomClient::JoinRoom(const std::string& name, const std::string& password) {
  if (state_ != ClientState::ConnectedToMaster) {
    const RoomError code = state_ == ClientState::Disconnected ? RoomError::NotConnected : RoomError::AlreadyInRoom;
    Later([this, code] { Notify([code](RoomListener& l) { l.OnJoinRoomFailed(code, "not ready to join"); }); });
    return;
  }
  WireWriter w;
  w.Text(name);
  w.Text(password);
  state_ = ClientState::Joining;
  // Makes a later JoinFailed reach OnJoinRoomFailed rather than the callback for creating.
  creating_ = false;
  Send(ClientOp::JoinRoom, w);
}

void RoomClient::LeaveRoom() {
  if (!Writable()) return;
  WireWriter w;
  Send(ClientOp::LeaveRoom, w);
  // The room stays readable until the server's Left clears it; leaving_ marks the time between.
  leaving_ = true;
}

// Sends the changes without touching room_. They show there, and reach the listeners, when
// RoomProperties comes back, so reading a key right after setting it gives the old value.
void RoomClient::SetRoomProperties(const PropertyTable& changes) {
  if (!Writable()) return;
  WireWriter w;
  w.Table(changes);
  Send(ClientOp::SetRoomProperties, w);
}

// As with room properties, the local player's table changes only when PlayerProperties returns;
// PlayerNumbering keeps asked_ for that gap.
void RoomClient::SetLocalPlayerProperties(const PropertyTable& changes) {
  if (!Writable()) return;
  WireWriter w;
  w.I32(localActor_);
  w.Table(changes);
  Send(ClientOp::SetPlayerProperties, w);
}

void RoomClient::SetRoomOption(RoomOption option, int value) {
  if (!Writable()) return;
  WireWriter w;
  w.U8(static_cast<std::uint8_t>(option));
  // Options that are flags travel as whole numbers too, so each option has the same layout.
  w.I32(value);
  Send(ClientOp::SetRoomOption, w);
}

void RoomClient::SetLobbyKeys(const std::vector<std::string>& keys) {
  if (!Writable()) return;
  WireWriter w;
  // The count goes first so that the reader knows how many texts follow.
  w.U32(static_cast<std::uint32_t>(keys.size()));
  for (const auto& k : keys) w.Text(k);
  Send(ClientOp::SetLobbyKeys, w);
}

void RoomClient::SetPassword(const std::string& password, bool keep) {
  if (!Writable()) return;
  WireWriter w;
  w.U8(keep ? 1 : 0);
  // With keep set, the password argument is ignored and an empty text fills its place, so the
  // layout does not change.
  w.Text(keep ? std::string() : password);
  Send(ClientOp::SetPassword, w);
}

void RoomClient::Call(int view, const std::string& name, CallTarget target, const Arguments& args) {
  if (!Writable()) return;
  WireWriter w;
  w.I32(view);
  w.Text(name);
  w.U8(static_cast<std::uint8_t>(target));
  w.Args(args);
  Send(ClientOp::Call, w);
}

// The path is not checked here; each receiving NetworkObjects tests it against its own allowed
// folders. The maker's copy also appears only when Instantiated arrives.
void RoomClient::Instantiate(const std::string& path, const Arguments& pose) {
  if (!Writable()) return;
  WireWriter w;
  w.Text(path);
  w.Args(pose);
  Send(ClientOp::Instantiate, w);
}

void RoomClient::Destroy(int view) {
  if (!Writable()) return;
  WireWriter w;
  w.I32(view);
  Send(ClientOp::Destroy, w);
}

void RoomClient::SendStream(int view, const Bytes& data) {
  if (!Writable()) return;
  WireWriter w;
  w.I32(view);
  w.Blob(data);
  Send(ClientOp::Stream, w, Channel::Sequenced);
}

void RoomClient::SendVoice(const Bytes& frame) {
  // An oversized frame would fail the receiver's limit, so it is dropped here without notice, as
  // is an empty one.
  if (!Writable() || frame.empty() || frame.size() > RoomLimits::kVoiceFrameBytes) return;
  WireWriter w;
  w.Blob(frame);
  Send(ClientOp::Voice, w, Channel::Unreliable);
}

void RoomClient::LoadLevelForAll(int scene) {
  // A call from anyone but the master does nothing. Loading is not marked here either; that
  // happens when a LoadLevel message comes in.
  if (!IsMaster()) return;
  WireWriter w;
  w.I32(scene);
  Send(ClientOp::LoadLevel, w);
}

}  // namespace rooms
