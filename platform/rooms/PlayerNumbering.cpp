/*
 * Gives each player in a room a small number and keeps the actors sorted by it. Room events lead
 * to Refresh, which asks the pure rule in NumberFor for a number when the local player has none,
 * publishes it as a player property, then rebuilds sorted_ and tells the subscribers. The number
 * counts as taken only when the property comes back from the room; until then asked_ remembers the
 * request.
 */
#include "platform/rooms/PlayerNumbering.h"

#include <algorithm>
#include <set>

#include "platform/rooms/RoomService.h"

namespace player_numbering {

std::optional<int> NumberFor(std::vector<Seat> players, int localActor) {
  std::sort(players.begin(), players.end(), [](const Seat& a, const Seat& b) { return a.actor < b.actor; });
  std::set<int> taken;
  for (const Seat& seat : players) {
    if (seat.actor == localActor) {
      // Fewer than count players come before this one, so a number below count is free: if actors
      // 2 and 5 hold 0 and 2, actor 7 takes 1.
      for (int n = 0; n < static_cast<int>(players.size()); ++n) {
        if (!taken.count(n)) return n;
      }
      return std::nullopt;
    }
    // Choosing now could pick the number this earlier player is about to take.
    if (seat.number < 0) return std::nullopt;
    taken.insert(seat.number);
  }
  return std::nullopt;
}

}  // namespace player_numbering

namespace rooms {

int PlayerNumbering::NumberOf(const RoomPlayer& player) {
  const std::int32_t* n = Find<std::int32_t>(player.properties, kPlayerNumberKey);
  return n ? *n : -1;
}

void PlayerNumbering::OnEnable() {
  if (RoomService* service = RoomService::Installed()) service->Client().AddListener(this);
}

void PlayerNumbering::OnDisable() {
  if (RoomService* service = RoomService::Installed()) service->Client().RemoveListener(this);
}

int PlayerNumbering::AddNumberingChanged(std::function<void()> listener) {
  const int id = nextSubscription_++;
  changed_[id] = std::move(listener);
  return id;
}

void PlayerNumbering::RemoveNumberingChanged(int subscription) { changed_.erase(subscription); }

void PlayerNumbering::RaiseChanged() {
  // A listener may end its own or another's subscription while it runs.
  const auto listeners = changed_;
  for (const auto& [id, f] : listeners) {
    if (changed_.count(id)) f();
  }
}

void PlayerNumbering::OnLeftRoom() {
  sorted_.clear();
  // Forgotten so that the same number can be asked for again in the next room.
  asked_ = -1;
  RaiseChanged();
}

void PlayerNumbering::OnPlayerPropertiesChanged(const RoomPlayer&, const PropertyTable& changes) {
  if (changes.count(kPlayerNumberKey)) Refresh();
}

void PlayerNumbering::Refresh() {
  RoomService* service = RoomService::Installed();
  if (!service || !service->Client().InRoom()) return;
  RoomClient& client = service->Client();
  const RoomPlayer* local = client.Player(client.LocalActor());
  if (local && NumberOf(*local) < 0) {
    std::vector<player_numbering::Seat> seats;
    for (const auto& [actor, player] : client.Room().players) seats.push_back({actor, NumberOf(player)});
    const std::optional<int> number = player_numbering::NumberFor(std::move(seats), client.LocalActor());
    // Refresh may run several times before the property returns; the same number is sent once.
    if (number && *number != asked_) {
      asked_ = *number;
      client.SetLocalPlayerProperties({{kPlayerNumberKey, static_cast<std::int32_t>(*number)}});
    }
  } else {
    asked_ = -1;
  }
  std::vector<std::pair<int, int>> byNumber;  // number (unnumbered last), actor
  for (const auto& [actor, player] : client.Room().players) {
    const int n = NumberOf(player);
    // Pairs sort by number, then actor: actor 4 with 1, actor 2 with none and actor 9 with 0 give
    // 9, 4, 2.
    byNumber.emplace_back(n < 0 ? INT32_MAX : n, actor);
  }
  std::sort(byNumber.begin(), byNumber.end());
  sorted_.clear();
  for (const auto& [n, actor] : byNumber) sorted_.push_back(actor);
  RaiseChanged();
}

}  // namespace rooms
