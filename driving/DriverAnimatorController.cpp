/*
 * Turns the car's steering, gear changes, motion and collisions into smoothed inputs and hands
 * them to the animator each frame. OnCollisionEnter only raises impactInput; Update lets it decay,
 * so the danger flag outlasts the hit by about 0.1 s.
 */
#include "driving/DriverAnimatorController.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/engine/World.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace {
constexpr float kImpactSpeed = 2.5f;
}

void DriverAnimatorController::Start() {
  if (!animator) animator = gameObject().GetComponentInChildren<animation::Animator>(true);
  carController = gameObject().GetComponent<vehicle::VehicleController>();
  carRigid = gameObject().GetComponent<physics::Rigidbody>();
}

void DriverAnimatorController::Update() {
  vehicle::VehicleController* car = carController.get();
  if (!car) return;
  const float dt = static_cast<float>(world().time().deltaTime);
  steerInput += (car->steerInput - steerInput) * std::clamp(dt * 3, 0.0f, 1.0f);
  if (physics::Rigidbody* body = carRigid.get()) {
    // Velocity along the car's own z axis, so sideways sliding does not count as reversing.
    directionInput = transform().InverseTransformVector(body->velocity()).z;
  }
  impactInput = std::clamp(impactInput - 5 * dt, 0.0f, 1.0f);
  // Between -2 and -1 the flag keeps its value, which stops it flickering when the speed hovers
  // near one limit.
  if (directionInput <= -2) reversing = true;
  if (directionInput > -1) reversing = false;
  gearInput = car->changingGear ? 1 : std::clamp(gearInput - 5 * dt, 0.0f, 1.0f);
  animation::Animator* a = animator.get();
  if (!a) return;
  a->SetBool(driverReversingParameter, reversing);
  a->SetBool(driverDangerParameter, impactInput > 0.5f);
  // With the wheel turned further, the shifting flag keeps its last value.
  if (steerInput > -0.2f && steerInput < 0.2f) a->SetBool(driverShiftingGearParameter, gearInput > 0.5f);
  a->SetFloat(driverSteeringParameter, steerInput);
}

void DriverAnimatorController::OnCollisionEnter(const physics::Collision& collision) {
  if (collision.relativeVelocity.Magnitude() >= kImpactSpeed) impactInput = 1;
}
