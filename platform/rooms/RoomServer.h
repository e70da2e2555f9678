#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/rooms/RoomKeys.h"
#include "platform/rooms/RoomPolicy.h"
#include "platform/rooms/RoomTransport.h"

namespace rooms {

// The room service: lobbies (one per game version), rooms, actors, properties, calls and
// streams, on an injected clock behind a transport. The server stamps every sender; passwords
// stay here and are never sent or logged. Call Update once per tick.
class RoomServer {
 public:
  using LogSink = std::function<void(std::string_view)>;

  RoomServer(ServerTransport& transport, const engine::Clock& clock, LogSink log = {});
  ~RoomServer();
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  void Update();
  // The keys that mark their presenter as a game master; kept here, never logged or sent.
  void SetGameMasterKeys(std::set<std::string> keys) { gameMasterKeys_ = std::move(keys); }
  void SetPolicy(RoomPolicy policy) { policy_ = std::move(policy); }
  void SetLimits(ServerLimits limits) { limits_ = limits; }
  // From now on a connect needs a room ticket signed by this key and valid at `unixSeconds`;
  // the player's id and nickname are the ticket's. Without it, anyone is who it says it is.
  void RequireTickets(PublicKey key, std::function<std::int64_t()> unixSeconds) {
    ticketKey_ = key;
    unixSeconds_ = std::move(unixSeconds);
  }

  int ConnectionCount() const { return static_cast<int>(peers_.size()); }
  int RoomCount() const { return static_cast<int>(rooms_.size()); }
  // Messages dropped as malformed, unknown, over a limit or not allowed.
  int DroppedCount() const { return dropped_; }
  // Milliseconds, wrapping at 32 bits.
  std::int32_t ServerTime() const;

 private:
  struct Peer;
  struct Room;
  struct Actor;
  // Times of the accepted messages of the last second.
  struct Rate {
    std::deque<std::int64_t> times;
  };
  // What one ticket's player holds.
  struct Player {
    int connections = 0;
    int rooms = 0;
  };
  // What one address holds and how its password guesses went.
  struct Address {
    int connections = 0;
    int rooms = 0;
    int wrongPasswords = 0;
    std::int64_t retryAt = 0;
  };

  void OnMessage(PeerId id, Peer& peer, Channel channel, const Bytes& data);
  bool Handle(PeerId id, Peer& peer, Channel channel, const Bytes& data);
  bool HandleHello(PeerId id, Peer& peer, WireReader& in);
  bool HandleCreate(PeerId id, Peer& peer, WireReader& in);
  bool HandleJoin(PeerId id, Peer& peer, WireReader& in);
  bool HandleRoomProperties(Peer& peer, WireReader& in);
  bool HandlePlayerProperties(Peer& peer, WireReader& in);
  bool HandleOption(Peer& peer, WireReader& in);
  bool HandlePassword(Peer& peer, WireReader& in);
  bool HandleCall(Peer& peer, WireReader& in, std::size_t size);
  bool HandleInstantiate(Peer& peer, WireReader& in);
  bool HandleDestroy(Peer& peer, WireReader& in);
  bool HandleStream(Peer& peer, WireReader& in);
  bool HandleVoice(Peer& peer, WireReader& in);
  bool HandleLoadLevel(Peer& peer, WireReader& in);
  bool HandleLobbyKeys(Peer& peer, WireReader& in);

  void Refuse(PeerId id, std::string_view reason);
  void Drop(PeerId id, Peer& peer, std::string_view why);
  // Counts a refusal against the peer, logs it and answers true (the message was understood).
  bool Refusal(Peer& peer, std::string_view line);
  // Counts `weight` of a refusal against the peer.
  void Strike(Peer& peer, double weight = 1.0);
  // A stream or voice message past its rate: a burst now and then costs little, a flood cuts off.
  static constexpr double kFloodStrike = 0.25;
  void CutOff(PeerId id, std::string_view why);
  void Forget(PeerId id);
  // At a full server, lets a connection go for one from a new address; false when none may go.
  bool MakeRoomFor(const std::string& address);
  void SendRoomList(PeerId id, const std::string& version);
  std::vector<Bytes> RoomListMessages(const std::string& version, const std::vector<std::string>& removed) const;
  int LiveObjects(const Room& room, int actor) const;
  void EnterRoom(PeerId id, Peer& peer, Room& room);
  void LeaveRoom(PeerId id, Peer& peer, bool keepSeat);
  void RemoveActorContent(Room& room, int actor);
  void PickMaster(Room& room);
  bool LevelLoaded(const Actor& actor) const;
  void SendJoined(PeerId id, Room& room, int actor);
  void SendToRoom(Room& room, Channel channel, const Bytes& data, int exceptActor = 0);
  void Send(PeerId id, Channel channel, const Bytes& data) { transport_.Send(id, channel, data); }
  void ListChanged(Room& room) { listDirty_ = true; (void)room; }
  void SendRoomLists();
  void Expire();
  bool Allow(Rate& rate, int perSecond);
  std::int64_t NowMs() const;
  // Control characters escaped; beyond the limit a second, lines are counted and left out.
  void Log(std::string_view line);
  void FlushLeftOut();
  bool ValueFits(const std::string& key, const RoomValue& value) const;
  bool TableFits(const PropertyTable& table) const;
  bool ServerOwnedKey(const std::string& key) const;
  Room* RoomOf(const Peer& peer);
  bool IsMaster(const Peer& peer);

  ServerTransport& transport_;
  const engine::Clock& clock_;
  LogSink log_;
  std::map<PeerId, Peer> peers_;
  std::map<std::string, Room> rooms_;
  std::map<std::string, std::vector<std::string>> removedRooms_;  // version -> names to list once as removed
  std::uint64_t nextRoom_ = 1;
  int dropped_ = 0;
  bool listDirty_ = false;
  std::vector<TransportEvent> events_;
  std::set<std::string> gameMasterKeys_;
  RoomPolicy policy_;
  ServerLimits limits_;
  std::optional<PublicKey> ticketKey_;
  std::function<std::int64_t()> unixSeconds_;
  std::map<std::string, Address> addresses_;
  // By player id, with tickets checked: a player is who its ticket says.
  std::map<std::string, Player> players_;
  void Release(const std::string& playerId, int Player::*held);
  // Connections yet to say hello, and rooms with a timer running; the timers look at these only.
  std::set<PeerId> unintroduced_;
  std::set<std::string> timedRooms_;
  std::vector<PeerId> recipients_;
  static constexpr std::int64_t kExpireEveryMs = 10;
  std::int64_t lastExpire_ = -1000;
  std::int64_t logSecond_ = -1;
  int logLines_ = 0;
  int logLeftOut_ = 0;
};

}  // namespace rooms
