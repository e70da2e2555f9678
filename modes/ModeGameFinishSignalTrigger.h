#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

// An indicator checkpoint before a turn: passing it in a traffic-rules mission without the
// indicator of the side the finish lies on fails the mission.
class ModeGameFinishSignalTrigger : public engine::Component {
 public:
  void OnTriggerEnter(physics::Collider& other) override;

  // The side of the target seen from the player: 0 left, 1 right, 2 neither (ahead within
  // 30 degrees of straight, or behind). Measured on the ground plane.
  static int LeftOrRight(const engine::Transform& player, const engine::Transform& target);
};
