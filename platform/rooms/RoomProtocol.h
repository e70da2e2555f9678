#pragma once
#include <cstddef>
#include <cstdint>

namespace rooms {

// Transport channels: reliable ordered (everything but streams), unreliable sequenced (view
// streams, a late packet is dropped), unreliable (voice).
enum class Channel : std::uint8_t { Reliable = 0, Sequenced = 1, Unreliable = 2 };
inline constexpr int kChannelCount = 3;

// Client to server.
enum class ClientOp : std::uint8_t {
  Hello = 1,         // nickname, user id, game version, optionally a game-master key
  Ping = 2,          // client time (echoed)
  JoinLobby = 3,
  LeaveLobby = 4,
  CreateRoom = 5,    // max players, password, room properties, lobby keys
  JoinRoom = 6,      // name, password
  LeaveRoom = 7,
  SetRoomProperties = 8,
  SetPlayerProperties = 9,
  SetRoomOption = 10,  // option, value
  SetPassword = 11,    // keep, password
  Call = 12,           // view, name, target, arguments
  Instantiate = 13,    // path, pose arguments
  Destroy = 14,        // view
  Stream = 15,         // view, data
  LoadLevel = 16,      // scene index
  Voice = 17,          // one encoded frame
  SetLobbyKeys = 18,   // the room property keys the lobby lists
};

// Server to client.
enum class ServerOp : std::uint8_t {
  Welcome = 1,   // connection count
  Refused = 2,   // reason
  Pong = 3,      // client time, server time, connection count
  LobbyJoined = 4,
  LobbyLeft = 5,
  RoomList = 6,
  Joined = 7,    // room name, own actor, master, room properties, options, players, level, objects and buffered calls
  JoinFailed = 8,  // code, reason
  Left = 9,
  PlayerEntered = 10,
  PlayerLeft = 11,  // actor
  RoomProperties = 12,  // sender, table
  PlayerProperties = 13,  // sender, actor, table
  MasterChanged = 14,
  Call = 15,       // sender, view, name, arguments
  Instantiated = 16,  // sender, view, path, pose
  Destroyed = 17,  // view
  Stream = 18,     // sender, view, server time, data
  LoadLevel = 19,  // scene index
  RoomOptions = 20,  // open, visible, max players
  Voice = 21,        // sender, one encoded frame
};

enum class CallTarget : std::uint8_t { All = 0, AllBuffered = 1, OthersBuffered = 2, Master = 3 };
enum class RoomOption : std::uint8_t { Open = 0, Visible = 1, MaxPlayers = 2 };

// Why a create or a join failed.
enum class RoomError : std::int32_t {
  None = 0,
  NotFound = 1,
  Full = 2,
  Closed = 3,
  WrongPassword = 4,
  AlreadyInRoom = 5,
  Refused = 6,
  NotConnected = 7,
};

// What the server accepts; anything beyond is dropped and counted.
struct RoomLimits {
  static constexpr std::size_t kNicknameCodePoints = 30;
  static constexpr std::size_t kUserIdBytes = 128;
  static constexpr std::size_t kVersionBytes = 32;
  static constexpr std::size_t kPasswordBytes = 128;
  static constexpr std::size_t kKeyBytes = 32;
  static constexpr std::size_t kKeysPerTable = 32;
  static constexpr std::size_t kTextValueBytes = 256;
  // A value a game marks as large (see RoomPolicy), and a call message that carries an image.
  static constexpr std::size_t kLargeValueBytes = 32 * 1024;
  static constexpr std::size_t kCallBytes = 8 * 1024;
  static constexpr std::size_t kLargeCallBytes = 2 * 1024 * 1024;
  static constexpr std::size_t kCallArguments = 16;
  static constexpr std::size_t kNameBytes = 64;
  static constexpr std::size_t kChatBytes = 256;
  static constexpr int kChatPerSecond = 5;
  static constexpr int kCallsPerSecond = 30;
  static constexpr int kWritesPerSecond = 20;
  static constexpr std::size_t kStreamBytes = 512;
  static constexpr int kStreamsPerSecondPerView = 20;
  // An encoded voice frame of 20 ms at most, 50 a second plus jitter.
  static constexpr std::size_t kVoiceFrameBytes = 1275;
  static constexpr int kVoiceFramesPerSecond = 60;
  static constexpr std::size_t kBufferedBytesPerRoom = 8 * 1024 * 1024;
  static constexpr std::size_t kMessageBytes = kLargeCallBytes + 4096;
  // A message as it crosses the network, sealed with its counter and tag.
  static constexpr std::size_t kWireBytes = kMessageBytes + 64;
  static constexpr int kBadMessagesBeforeCut = 20;
  // Rooms in all: well past what the connections can fill, so that one machine's share of
  // them is a small part.
  static constexpr std::size_t kRooms = 8192;
  static constexpr std::size_t kConnections = 4096;
  static constexpr int kMinPlayers = 1;
  static constexpr int kMaxPlayers = 6;
  static constexpr int kObjectsPerActor = 999;
};

// Seat of a leaving player and life of an empty room, in ms; the kick's grace; how often one
// sender's report on one object passes.
inline constexpr std::int64_t kPlayerTtlMs = 15000;
inline constexpr std::int64_t kEmptyRoomTtlMs = 1000;
inline constexpr std::int64_t kKickGraceMs = 5000;
inline constexpr std::int64_t kReportEveryMs = 5000;

// A player's objects are numbered in a block of views of its own.
inline constexpr std::int32_t kViewsPerActor = 1000;
inline constexpr int ViewOwner(std::int32_t view) { return view / kViewsPerActor; }

}  // namespace rooms
