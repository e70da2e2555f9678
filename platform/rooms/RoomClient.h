#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/rooms/RoomTransport.h"

namespace rooms {

enum class DisconnectCause { None, Requested, ConnectFailed, Refused, ConnectionLost };
const char* DisconnectCauseName(DisconnectCause cause);

enum class ClientState { Disconnected, Connecting, ConnectedToMaster, Joining, InRoom, Leaving };

struct RoomPlayer {
  int actor = 0;
  std::string nickname;
  std::string userId;  // the ticket's player id where the server checks tickets, else a label
  PropertyTable properties;
  bool isLocal = false;
};

// A room as the lobby lists it; a vanished room comes once with `removed`.
struct RoomInfo {
  std::string name;
  bool open = false;
  bool visible = false;
  bool removed = false;
  int playerCount = 0;
  int maxPlayers = 0;
  PropertyTable properties;
};

struct CurrentRoom {
  std::string name;
  PropertyTable properties;
  bool open = true;
  bool visible = true;
  int maxPlayers = 0;
  int master = 0;
  std::map<int, RoomPlayer> players;
};

struct CreateOptions {
  int maxPlayers = 4;
  std::string password;  // kept by the server; the room shows only whether one is set
  PropertyTable properties;
  std::vector<std::string> lobbyKeys;
};

// What the service reports. Every notification comes from Pump, on the main thread, to the
// listeners in the order they were added.
class RoomListener {
 public:
  virtual ~RoomListener() = default;
  virtual void OnConnectedToMaster() {}
  virtual void OnDisconnected(DisconnectCause) {}
  virtual void OnJoinedLobby() {}
  virtual void OnLeftLobby() {}
  virtual void OnRoomListUpdate(const std::vector<RoomInfo>&) {}
  virtual void OnJoinedRoom() {}
  virtual void OnCreateRoomFailed(RoomError, const std::string&) {}
  virtual void OnJoinRoomFailed(RoomError, const std::string&) {}
  virtual void OnLeftRoom() {}
  virtual void OnPlayerEntered(const RoomPlayer&) {}
  virtual void OnPlayerLeft(const RoomPlayer&) {}
  virtual void OnMasterChanged(const RoomPlayer&) {}
  virtual void OnRoomPropertiesChanged(const PropertyTable&) {}
  virtual void OnPlayerPropertiesChanged(const RoomPlayer&, const PropertyTable&) {}
  // A remote call with its server-stamped sender.
  virtual void OnCall(int /*sender*/, int /*view*/, const std::string& /*name*/, const Arguments&) {}
  virtual void OnInstantiated(int /*owner*/, int /*view*/, const std::string& /*path*/, const Arguments& /*pose*/) {}
  virtual void OnDestroyed(int /*view*/) {}
  // A view's state; `arrival` is the local clock in seconds.
  virtual void OnStream(int /*sender*/, int /*view*/, std::int32_t /*serverTime*/, const Bytes&, double /*arrival*/) {}
  // One encoded voice frame of another player, stamped by the server.
  virtual void OnVoice(int /*sender*/, const Bytes& /*frame*/) {}
  // The game loads this scene, then calls LevelLoaded; what arrives meanwhile waits.
  virtual void OnLoadLevel(int /*scene*/) {}
};

// The game's one connection to the room service. Nothing is answered inside a call: results
// come as notifications of a later Pump, which the game runs once per frame.
class RoomClient {
 public:
  static constexpr double kPingInterval = 1.0;  // seconds

  RoomClient(ClientTransport& transport, const engine::Clock& clock);
  ~RoomClient();
  RoomClient(const RoomClient&) = delete;
  RoomClient& operator=(const RoomClient&) = delete;

  void AddListener(RoomListener* listener);
  void RemoveListener(RoomListener* listener);

  // A repeated connect while connecting or connected does nothing.
  // A game-master key, when given, travels with the connect only; so does a room ticket, with
  // which a server that checks tickets takes the player's id and nickname from the ticket.
  void Connect(const std::string& address, const std::string& nickname, const std::string& userId,
               const std::string& gameVersion, const std::string& gameMasterKey = {}, const std::string& ticket = {});
  void Disconnect();
  void Pump();

  void JoinLobby();
  void LeaveLobby();
  void CreateRoom(const CreateOptions& options);
  void JoinRoom(const std::string& name, const std::string& password);
  void LeaveRoom();
  void SetRoomProperties(const PropertyTable& changes);
  void SetLocalPlayerProperties(const PropertyTable& changes);
  void SetRoomOption(RoomOption option, int value);
  // Master only: the room property keys the lobby lists.
  void SetLobbyKeys(const std::vector<std::string>& keys);
  // Master only; with keep the password stays as it is.
  void SetPassword(const std::string& password, bool keep);
  void Call(int view, const std::string& name, CallTarget target, const Arguments& args);
  void Instantiate(const std::string& path, const Arguments& pose);
  void Destroy(int view);
  void SendStream(int view, const Bytes& data);
  // One encoded voice frame to the other players of the room, unreliably.
  void SendVoice(const Bytes& frame);
  // Master only: every player, and every later joiner, loads the scene.
  void LoadLevelForAll(int scene);
  void LevelLoaded();

  ClientState State() const { return state_; }
  bool IsConnectedAndReady() const { return state_ == ClientState::ConnectedToMaster || state_ == ClientState::InRoom; }
  bool InLobby() const { return inLobby_; }
  bool InRoom() const { return state_ == ClientState::InRoom; }
  // A player on its way out (its leave sent) is no longer the owner, even if named one.
  bool IsMaster() const { return Writable() && room_.master == localActor_; }
  int LocalActor() const { return localActor_; }
  const CurrentRoom& Room() const { return room_; }
  const RoomPlayer* Player(int actor) const;
  int Ping() const { return ping_; }
  // A round trip was measured on this connection.
  bool PingKnown() const { return timeKnown_; }
  int CountOfPlayers() const { return connections_; }
  DisconnectCause LastCause() const { return cause_; }
  const std::string& RefusalReason() const { return refusal_; }
  // Why the transport gave the last connect up, where it knows (a pinned key that is not the
  // server's, a server that does not seal its traffic).
  ConnectFailure TransportFailure() const { return transport_.LastFailure(); }
  // Logs none of its connect's failures, nor does its transport (see ClientTransport::SetQuiet).
  void SetQuiet(bool quiet) {
    quiet_ = quiet;
    transport_.SetQuiet(quiet);
  }
  // The server's clock in ms, wrapping at 32 bits.
  std::int32_t ServerTimestamp() const;
  bool LoadingLevel() const { return loadingLevel_; }

 private:
  void Send(ClientOp op, WireWriter& w, Channel channel = Channel::Reliable);
  void Later(std::function<void()> f) { later_.push_back(std::move(f)); }
  void Handle(const Bytes& data);
  void Dispatch(const Bytes& data);
  void Lost(DisconnectCause cause);
  // Back to disconnected; true when it was in a room.
  bool Reset(DisconnectCause cause);
  void NotifyLost(DisconnectCause cause, bool wasInRoom);
  template <class F>
  void Notify(F&& f) {
    const auto copy = listeners_;
    for (RoomListener* l : copy) {
      if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) f(*l);
    }
  }
  double Now() const { return clock_.Now(); }

  ClientTransport& transport_;
  const engine::Clock& clock_;
  std::vector<RoomListener*> listeners_;
  std::deque<std::function<void()>> later_;
  std::vector<TransportEvent> events_;
  std::deque<Bytes> heldBack_;
  ClientState state_ = ClientState::Disconnected;
  DisconnectCause cause_ = DisconnectCause::None;
  std::string refusal_;
  // Where the last connect went, for the log.
  std::string address_;
  bool quiet_ = false;
  std::string nickname_, userId_, version_, gameMasterKey_, ticket_;
  bool inLobby_ = false;
  bool loadingLevel_ = false;
  bool creating_ = false;  // the room request in flight is a create
  // The leave is sent: nothing more is written to the room it leaves.
  bool leaving_ = false;
  bool Writable() const { return InRoom() && !leaving_; }
  CurrentRoom room_;
  int localActor_ = 0;
  int ping_ = 0;
  int connections_ = 0;
  double lastPingSent_ = -1e9;
  double serverBase_ = 0;  // server ms at localBase_
  double localBase_ = 0;
  bool timeKnown_ = false;
};

}  // namespace rooms
