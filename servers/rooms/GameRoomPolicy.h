#pragma once
#include "platform/rooms/RoomPolicy.h"

namespace servers {

// The game's keys and calls, and what the server checks of each. The game spells the same names
// on its side; a test plays the game against this policy.
inline void AddGameRules(rooms::RoomPolicy& policy) {
  policy.lockKey = "pw";
  policy.passwordKey = "Password";
  policy.gameMasterKey = "GameMaster";
  // A player's name and whole car record.
  policy.largeValueKeys = {"pd"};
  using Kind = rooms::CallRule::Kind;
  // The kick and the chat travel on views every game has: the player network's and the chat's.
  policy.calls = {
      {"KickPlayer", Kind::Kick, 999},
      {"SendChat", Kind::Chat, 998},
      // A car's decal image and horn come from its owner only; the decal may be large.
      {"RPC_GetDecalTexture", Kind::OwnerOnly, std::nullopt, rooms::RoomLimits::kLargeCallBytes + 1024},
      {"RPC_ModicationHorn", Kind::OwnerOnly},
      {"RPC_MasterDecalLoadingError", Kind::Report},
  };
}

// The game's rules for its rooms: what its lobby lists, how its match starts, what it spawns.
inline rooms::RoomPolicy GameRoomPolicy() {
  rooms::RoomPolicy policy;
  policy.lobbyKeys = {"rm", "pw", "map", "gm"};
  // A room name of 30 characters, of up to four bytes each.
  policy.lobbyValueBytes = 128;
  policy.startedKey = "GameStarted";
  policy.startCall = "RPC_LoadGameOthers";
  policy.loadedCall = "RPC_LoadedGameScene";
  // As long as the owner gives the others to load the map.
  policy.levelLoadedKey = "PlayerLoadedLevel";
  policy.masterLoadMs = 30000;
  // One car a player, and the next while the old one goes; the game spawns only its network cars.
  policy.objectsPerActor = 2;
  policy.spawnFolders = {"VehiclesPhoton/"};
  AddGameRules(policy);
  return policy;
}

}  // namespace servers
