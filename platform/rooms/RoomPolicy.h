#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rooms/RoomProtocol.h"

namespace rooms {

// A game's rules for its rooms, handed to the server by the program that runs it. The server
// knows no game's keys or calls: an empty name here is a rule left out.
struct RoomPolicy {
  // The room keys a lobby may list (any, when empty), and how long a listed value may be.
  std::vector<std::string> lobbyKeys;
  std::size_t lobbyValueBytes = RoomLimits::kTextValueBytes;
  // The room key that marks a match under way: the master sets it, the others only once the
  // master has started the match with the start call.
  std::string startedKey;
  // The master's call that starts the match for the others, and the others' report back that
  // is taken only once the match has started.
  std::string startCall;
  std::string loadedCall;
  // Networked objects one player may have at a time.
  int objectsPerActor = RoomLimits::kObjectsPerActor;
};

// What one machine, or one connection, may take of the server.
struct ServerLimits {
  // Connections and rooms at a time from one address.
  int connectionsPerAddress = 32;
  int roomsPerAddress = 16;
  // A connection that has not said hello by then is dropped.
  std::int64_t helloMs = 5000;
  // Refusals and bad messages a connection may gather before it is cut off; one is forgiven
  // every strikeDecayMs.
  int strikesBeforeCut = RoomLimits::kBadMessagesBeforeCut;
  std::int64_t strikeDecayMs = 3000;
  // Wrong passwords from one address before each next try must wait, and how long at most.
  int freePasswordGuesses = 3;
  std::int64_t passwordBackoffMs = 1000;
  std::int64_t passwordBackoffMaxMs = 30000;
  // Lobby joins a second per connection.
  int lobbyJoinsPerSecond = 2;
  // Log lines a second; what is left out is counted in the next line.
  int logLinesPerSecond = 50;
  // The largest room-list message; a longer list goes in several.
  std::size_t roomListBytes = 60 * 1024;
};

}  // namespace rooms
