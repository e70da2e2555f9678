#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/rooms/RoomClient.h"

// Room player numbers ("pNr"): a pure rule, so every client computes the same answer from the
// same room, and the component that publishes the local player's number.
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

namespace rooms {

inline constexpr const char* kPlayerNumberKey = "pNr";

// Publishes the local player's number in the room and keeps the players sorted by number.
// It refreshes on joining, on every player entering or leaving and on every number change;
// a player keeps its number while it stays.
class PlayerNumbering : public engine::Component, private RoomListener {
 public:
  // A missing number reads as -1.
  static int NumberOf(const RoomPlayer& player);

  // The actors of the room by number (unnumbered last), after the last refresh.
  const std::vector<int>& SortedActors() const { return sorted_; }
  // Raised after every refresh: subscribe, and end the subscription by its number.
  int AddNumberingChanged(std::function<void()> listener);
  void RemoveNumberingChanged(int subscription);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();
  void OnJoinedRoom() override { Refresh(); }
  void OnLeftRoom() override;
  void OnPlayerEntered(const RoomPlayer&) override { Refresh(); }
  void OnPlayerLeft(const RoomPlayer&) override { Refresh(); }
  void OnPlayerPropertiesChanged(const RoomPlayer&, const PropertyTable& changes) override;

  void RaiseChanged();

  std::map<int, std::function<void()>> changed_;
  int nextSubscription_ = 1;
  std::vector<int> sorted_;
  int asked_ = -1;  // the number written and not yet reported back
};

}  // namespace rooms
