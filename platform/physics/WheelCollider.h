#pragma once
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace physics {

// A wheel hanging from its object on a spring: it touches the ground when a collider lies
// within the suspension travel plus the wheel's radius straight below the object. The car the
// wheel belongs to (its root object) never counts as ground.
class WheelCollider final : public Collider {
 public:
  // The suspension spring: stiffness, damping and the point it holds the wheel at, as a share
  // of the travel (1 fully extended, 0 fully compressed).
  struct JointSpring {
    float spring = 35000;
    float damper = 4500;
    float targetPosition = 0.5f;
  };

  float radius = 0.35f;
  float suspensionDistance = 0.1f;
  JointSpring suspensionSpring;

  bool isGrounded() const { return GetGroundHit(nullptr); }
  bool GetGroundHit(RaycastHit* hit) const;
};

}  // namespace physics
