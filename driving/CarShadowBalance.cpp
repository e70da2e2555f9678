/*
 * Drops a ray from the root transform each frame and sets this object's height, heading and tilt
 * from the hit and the root's rotation. A frame whose ray hits nothing leaves position and
 * rotation as they were.
 */
#include "driving/CarShadowBalance.h"

#include <cmath>

#include "garage/OrbitMath.h"
#include "platform/engine/World.h"
#include "platform/physics/Layers.h"

namespace {
constexpr float kRayLength = 10;
constexpr float kHighestGround = 0.7f;
constexpr float kTiltFrom = 5;
}  // namespace

void CarShadowBalance::Start() { Layers = ~physics::LayerMask::Bit(physics::LayerMask::kVehicle); }

// An angle of 350 becomes -10 and returns 10, while 10 returns -10.
float CarShadowBalance::AngleTurn(float angle) {
  if (angle >= 180) angle -= 360;
  return -angle;
}

void CarShadowBalance::Update() {
  engine::Transform& car = transform().root();
  const engine::Vector3 from = car.position();
  if (!physics::Raycast(world(), from, {0, -1, 0}, kRayLength, &hit, Layers)) return;
  posY = hit.point.y + upYPos;
  // A higher hit, such as 0.69 plus the default 0.02, keeps the old position, yet the rotation
  // below still follows.
  if (posY <= kHighestGround) transform().SetPosition({from.x, posY, from.z});
  const engine::Vector3 angles = orbit_math::EulerAngles(car.rotation());
  rotX = AngleTurn(angles.x);
  // Pitch alone decides, so roll without pitch leaves the shadow flat.
  const bool tilt = std::abs(rotX) >= kTiltFrom;
  transform().SetRotation(engine::Quaternion::Euler(tilt ? angles.x : 0, angles.y, tilt ? angles.z : 0));
}
