#pragma once
#include "platform/engine/Math.h"
#include "platform/physics/Collider.h"

namespace physics {

// A box around `center` (in the object's local space) of `size`, scaled and turned with the
// object.
class BoxCollider final : public Collider {
 public:
  engine::Vector3 center{};
  engine::Vector3 size{1, 1, 1};

 protected:
  BuiltShape BuildShape(const engine::Vector3& scale, bool moving) const override;
  ShapeKey Key() const override;
  engine::Vector3 Center() const override { return center; }
};

}  // namespace physics
