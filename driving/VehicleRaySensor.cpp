#include "driving/VehicleRaySensor.h"

#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/PoseMath.h"
#include "platform/vehicle/VehicleController.h"

void VehicleRaySensor::Start() {
  car_ = transform().root().gameObject().GetComponent<vehicle::VehicleController>();
  hasCar_ = car_.get() != nullptr;
}

void VehicleRaySensor::FixedUpdate() {
  // A ray costs a scene query; faster than this the beeper is off whatever the rays see, so the
  // ray reads clear. A sensor without a car is always cast.
  const vehicle::VehicleController* car = car_.get();
  if (hasCar_ && (!car || car->speed > kCastAtOrBelowKmh)) {
    obstructionRayHit = {};
    if (isObstructed) {
      isObstructed = false;
      OnClear.Invoke();
    }
    return;
  }
  CheckRay();
}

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
