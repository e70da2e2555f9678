#pragma once
#include "platform/rooms/RoomPolicy.h"

namespace servers {

// The game's rules for its rooms: what its lobby lists, how its match starts, what it spawns.
inline rooms::RoomPolicy GameRoomPolicy() {
  rooms::RoomPolicy policy;
  policy.lobbyKeys = {"rm", "pw", "map", "gm"};
  // A room name of 30 characters, of up to four bytes each.
  policy.lobbyValueBytes = 128;
  policy.startedKey = "GameStarted";
  policy.startCall = "RPC_LoadGameOthers";
  policy.loadedCall = "RPC_LoadedGameScene";
  // One car a player, and the next while the old one goes.
  policy.objectsPerActor = 2;
  return policy;
}

}  // namespace servers
