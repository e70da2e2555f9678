#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rooms/RoomProtocol.h"

namespace rooms {

// What the server checks of one of a game's calls before it relays it.
struct CallRule {
  enum class Kind {
    // The master names one player (one integer argument) to leave; one that stays is removed
    // after kKickGraceMs. Either way its seat is free as it goes.
    Kick,
    // A line of chat: sender, line, colour. The sender is the caller itself, or none (a system
    // line) from the master only; lines of RoomLimits::kChatBytes at most, kChatPerSecond a second.
    Chat,
    // Made on a networked object by its owner only.
    OwnerOnly,
    // A report on an object that is there, passed once per sender and object in kReportEveryMs.
    Report,
  };
  std::string name;
  Kind kind = Kind::OwnerOnly;
  // The view it is made on, for a call on a view every client has; any view when absent.
  std::optional<std::int32_t> view;
  // The size of the whole call message: a call that carries an image may take more.
  std::size_t maxBytes = RoomLimits::kCallBytes;
};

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
  // The player key a game sets once it has loaded the level the master loaded for all, and how
  // long the master itself may take to set it after that load: a master that has not by then
  // is removed, so that another player takes the room on (none when the key is empty).
  std::string levelLoadedKey;
  std::int64_t masterLoadMs = 0;
  // Networked objects one player may have at a time.
  int objectsPerActor = RoomLimits::kObjectsPerActor;
  // Keys only the server writes: the room's lock marker ("1" while the password the server keeps
  // is set, else ""), a room key no password may be stored under, and the player key that marks
  // a player who presented a game-master key.
  std::string lockKey;
  std::string passwordKey;
  std::string gameMasterKey;
  // Property keys whose values may take RoomLimits::kLargeValueBytes (a player's whole record);
  // any other value RoomLimits::kTextValueBytes.
  std::vector<std::string> largeValueKeys;
  std::vector<CallRule> calls;
  // The folders a networked object's path may name a thing of (any, when empty).
  std::vector<std::string> spawnFolders;

  bool Spawns(std::string_view path) const {
    if (spawnFolders.empty()) return true;
    return std::any_of(spawnFolders.begin(), spawnFolders.end(), [path](const std::string& folder) {
      return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
             path.find('/', folder.size()) == std::string_view::npos;
    });
  }

  // The rule for a call of that name on that view, if there is one.
  const CallRule* Rule(std::string_view name, std::int32_t view) const {
    for (const CallRule& rule : calls) {
      if (rule.name == name && (!rule.view || *rule.view == view)) return &rule;
    }
    return nullptr;
  }
  bool LargeValue(std::string_view key) const {
    return std::find(largeValueKeys.begin(), largeValueKeys.end(), key) != largeValueKeys.end();
  }
};

// What one machine, or one connection, may take of the server.
struct ServerLimits {
  // Connections at a time in all: fewer than the transport has places for, so that a newcomer's
  // connection gets through to be let in while the server is full.
  int connections = 4000;
  // Connections and rooms at a time from one address.
  int connectionsPerAddress = 32;
  int roomsPerAddress = 16;
  // Connections and rooms at a time of one ticket's player, wherever it connects from: one
  // account behind many addresses takes no more. (A game that reconnects while its last
  // connection still lingers has the second.)
  int connectionsPerPlayer = 2;
  int roomsPerPlayer = 4;
  // A connection that has not said hello by then is dropped: long enough for the sealing
  // handshake and the hello to be resent a few times on a lossy link.
  std::int64_t helloMs = 10000;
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
