#pragma once
#include "platform/engine/Math.h"
#include "platform/physics/Physics.h"

namespace engine {
class World;
}

namespace physics {

// Whether a box (centre, half extents, turned by rotation) overlaps an enabled solid collider
// on the mask's layers; triggers never count. False for a non-finite or negative box.
bool CheckBox(engine::World& world, const engine::Vector3& centre, const engine::Vector3& halfExtents,
              const engine::Quaternion& rotation = {}, int layerMask = kAllLayers);

}  // namespace physics
