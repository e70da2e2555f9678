/*
 * Collects the map's repair points once at Start and picks one on request by measuring distances
 * to the cars present at that moment. Children added after Start are not considered.
 */
#include "multiplayer/RespawnPointsParent.h"

#include "multiplayer/PhotonPlayerController.h"
#include "platform/engine/World.h"

void RespawnPointsParent::Start() {
  childList.clear();
  for (engine::Transform* child : transform().Children()) childList.emplace_back(&child->gameObject());
}

std::optional<engine::Vector3> RespawnPointsParent::GetRespawnPoint(const engine::Transform& player) {
  players.clear();
  for (PhotonPlayerController* car : world().FindObjectsOfType<PhotonPlayerController>()) players.emplace_back(car);
  std::optional<engine::Vector3> first, best;
  float bestDistance = 0;
  for (const auto& ref : childList) {
    engine::GameObject* point = ref.get();
    if (!point) continue;
    const engine::Vector3 at = point->transform().position();
    if (!first) first = at;
    bool taken = false;
    for (const auto& car : players) {
      // The own car does not block a point. The comparison is strict, so with the default of 10 a
      // car at 9.9 blocks and one at exactly 10 does not.
      if (car && !car->IsMine() && engine::Vector3::Distance(car->transform().position(), at) < PlayerMinDistance) taken = true;
    }
    if (taken) continue;
    const float d = engine::Vector3::Distance(player.position(), at);
    if (!best || d < bestDistance) {
      best = at;
      bestDistance = d;
    }
  }
  return best ? best : first;
}
