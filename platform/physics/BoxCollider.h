#pragma once
#include "platform/engine/Math.h"
#include "platform/physics/Collider.h"

namespace physics {

// A box around `center` (in the object's local space) of `size`, scaled with the object.
// Rays meet it as a box aligned with the world's axes: the object's rotation is not applied.
class BoxCollider final : public Collider {
 public:
  engine::Vector3 center{};
  engine::Vector3 size{1, 1, 1};
};

}  // namespace physics
