#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/physics/WheelCollider.h"

namespace vehicle {

// One wheel of a car's controller, on the object of its wheel collider: the collider carries
// the car, the model shows the wheel.
class VehicleWheel final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> wheelModel;
  // Tilt of the wheel plane in degrees; negative leans the top inwards.
  float camber = 0;

  // The wheel collider on this object, or null.
  physics::WheelCollider* wheelCollider() const { return gameObject().GetComponent<physics::WheelCollider>(); }
};

}  // namespace vehicle
