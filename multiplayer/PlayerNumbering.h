#pragma once
#include <cstdint>
#include <optional>
#include <vector>

// Room player numbers ("pNr") and the match-start countdown ("StartTime"), as pure rules so
// every client computes the same answer from the same room.
namespace player_numbering {

struct Seat {
  int actor = 0;
  int number = -1;  // -1: none yet
};

// The number the local player takes: walking the players by ascending actor, the lowest
// number from 0 to count-1 that none of the players before it holds. Nothing while one of
// those has no number yet (a later refresh retries), or when the local player is not listed.
std::optional<int> NumberFor(std::vector<Seat> players, int localActor);

}  // namespace player_numbering

namespace start_countdown {

inline constexpr double kSeconds = 5.0;

// Milliseconds from start to now on the server's wrapping 32-bit clock.
inline std::int32_t Elapsed(std::int32_t now, std::int32_t start) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(start));
}

// Seconds left; at or below 0 the countdown has ended.
inline double Remaining(std::int32_t now, std::int32_t start) { return kSeconds - Elapsed(now, start) / 1000.0; }

}  // namespace start_countdown
