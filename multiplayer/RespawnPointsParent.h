#pragma once
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class PhotonPlayerController;

// The map's repair points: its direct children, in child order.
class RespawnPointsParent : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> childList;
  std::vector<engine::Ref<PhotonPlayerController>> players;
  float PlayerMinDistance = 10;

  void Start() override;
  // The nearest point to `player` that no other player's car is within PlayerMinDistance of
  // (the earlier on a tie), or the first point when all are taken; nothing without points.
  std::optional<engine::Vector3> GetRespawnPoint(const engine::Transform& player);
};
