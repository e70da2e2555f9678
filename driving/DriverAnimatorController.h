#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace animation {
class Animator;
}
namespace physics {
class Rigidbody;
}
namespace vehicle {
class VehicleController;
}

// A driver figure posed by animator parameters: smoothed steering and the shifting, danger
// (after a hard hit) and reversing flags.
class DriverAnimatorController : public engine::Component {
 public:
  engine::Ref<vehicle::VehicleController> carController;
  engine::Ref<physics::Rigidbody> carRigid;
  engine::Ref<animation::Animator> animator;
  engine::Ref<animation::Animator> animatorWheel;
  std::string driverSteeringParameter = "Steering";
  std::string driverShiftingGearParameter = "ShiftingGear";
  std::string driverDangerParameter = "Danger";
  std::string driverReversingParameter = "Reversing";
  float steerInput = 0;
  float directionInput = 0;
  bool reversing = false;
  float impactInput = 0;
  float gearInput = 0;

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const physics::Collision& collision) override;
};
