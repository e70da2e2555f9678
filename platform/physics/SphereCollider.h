#pragma once
#include "platform/engine/Math.h"
#include "platform/physics/Collider.h"

namespace physics {

// A ball around `center`; its radius grows with the object's largest scale.
class SphereCollider final : public Collider {
 public:
  engine::Vector3 center{};
  float radius = 0.5f;

 protected:
  BuiltShape BuildShape(const engine::Vector3& scale, bool moving) const override;
  ShapeKey Key() const override;
  engine::Vector3 Center() const override { return center; }
};

}  // namespace physics
