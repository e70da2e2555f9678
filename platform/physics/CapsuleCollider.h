#pragma once
#include "platform/engine/Math.h"
#include "platform/physics/Collider.h"

namespace physics {

// A capsule around `center`, `height` long end to end (caps included) along `direction`
// (0 x, 1 y, 2 z).
class CapsuleCollider final : public Collider {
 public:
  engine::Vector3 center{};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

 protected:
  BuiltShape BuildShape(const engine::Vector3& scale, bool moving) const override;
  ShapeKey Key() const override;
  engine::Vector3 Center() const override { return center; }
};

}  // namespace physics
