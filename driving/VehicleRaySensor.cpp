#include "driving/VehicleRaySensor.h"

#include "platform/engine/World.h"
#include "platform/physics/PoseMath.h"

void VehicleRaySensor::CheckRay() {
  obstructionRayHit = {};
  engine::Vector3 direction = physics::Normalized(Direction);
  if (!WorldSpace) direction = transform().rotation() * direction;
  physics::RaycastHit hit;
  // The car's own body never counts as an obstacle.
  if (physics::Raycast(world(), transform().position(), direction, Length, &hit, ObstructedByLayers,
                       &transform().root())) {
    obstructionRayHit = hit;
  }
  if (isObstructed && !obstructionRayHit.collider) {
    isObstructed = false;
    OnClear.Invoke();
  } else if (!isObstructed && obstructionRayHit.collider) {
    isObstructed = true;
    OnObstruction.Invoke();
  }
}
