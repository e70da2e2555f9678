/*
 * Answers whether a wheel touches ground by casting one ray down the world's y axis.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/engine/World.h"

namespace physics {

bool WheelCollider::GetGroundHit(RaycastHit* hit) const {
  if (!isActiveAndEnabled()) return false;
  const engine::Transform& self = transform();
  // Negative lengths count as zero; the defaults reach 0.1 + 0.35 = 0.45.
  const float reach = (suspensionDistance > 0 ? suspensionDistance : 0) + (radius > 0 ? radius : 0);
  const engine::Transform* car = &self;
  while (car->parent()) car = car->parent();
  return Raycast(world(), self.position(), {0, -1, 0}, reach, hit, kAllLayers, car);
}

}  // namespace physics
