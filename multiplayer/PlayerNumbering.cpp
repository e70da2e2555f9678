/*
 * Works out the local player's room number from a copy of the seats, so sorting leaves the
 * caller's list untouched.
 */
#include "multiplayer/PlayerNumbering.h"

#include <algorithm>
#include <set>

namespace player_numbering {

std::optional<int> NumberFor(std::vector<Seat> players, int localActor) {
  std::sort(players.begin(), players.end(), [](const Seat& a, const Seat& b) { return a.actor < b.actor; });
  std::set<int> taken;
  for (const Seat& seat : players) {
    if (seat.actor == localActor) {
      // Example: with earlier players holding 0 and 2 in a room of three, 0 is taken and 1 is
      // returned.
      for (int n = 0; n < static_cast<int>(players.size()); ++n) {
        if (!taken.count(n)) return n;
      }
      return std::nullopt;
    }
    if (seat.number < 0) return std::nullopt;
    taken.insert(seat.number);
  }
  return std::nullopt;
}

}  // namespace player_numbering
