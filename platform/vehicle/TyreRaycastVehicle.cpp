#include "platform/vehicle/TyreRaycastVehicle.h"

#include <algorithm>
#include <cmath>

namespace vehicle {
namespace {

constexpr float kDegrees = 180.0f / 3.14159265f;
// Below this forward speed (m/s) the slip angle is taken against it, so a car at a crawl does
// not read every sideways creep as a full slide.
constexpr float kSlipSpeedFloor = 0.5f;
// A wheel that keeps its sideways grip still brakes with this share of its grip, and drives with
// the smaller one: at the limit in a corner the engine gives way first.
constexpr float kLeastBrakeShare = 0.3f;
constexpr float kLeastDriveShare = 0.1f;

// The inverse of the chassis's mass as felt by a push along `dir` at `rel` from its centre.
float InverseMassAlong(const btRigidBody& body, const btVector3& rel, const btVector3& dir) {
  const btVector3 turn = body.getInvInertiaTensorWorld() * rel.cross(dir);
  return body.getInvMass() + dir.dot(turn.cross(rel));
}

}  // namespace

float TyreCurve::ShareAt(float slipDegrees) const {
  const float a = std::isfinite(slipDegrees) ? std::fabs(slipDegrees) : 0.0f;
  const float peak = std::max(0.1f, std::isfinite(peakSlip) ? peakSlip : 7.0f);
  if (a <= peak) {
    const float x = a / peak;
    return x * (2 - x);
  }
  const float slide = std::max(peak + 0.1f, std::isfinite(slideSlip) ? slideSlip : peak * 3);
  const float end = std::clamp(std::isfinite(slideShare) ? slideShare : 0.8f, 0.0f, 1.0f);
  if (a >= slide) return end;
  return 1 + (end - 1) * (a - peak) / (slide - peak);
}

TyreRaycastVehicle::TyreRaycastVehicle(const btVehicleTuning& tuning, btRigidBody* chassis, btVehicleRaycaster* rays)
    : btRaycastVehicle(tuning, chassis, rays) {}

float TyreRaycastVehicle::SlipAngle(int wheel) const {
  return wheel >= 0 && static_cast<size_t>(wheel) < slip_.size() ? slip_[static_cast<size_t>(wheel)] : 0.0f;
}

void TyreRaycastVehicle::SetKeepsSidewaysGrip(int wheel, bool keeps) {
  if (wheel < 0) return;
  if (free_.size() <= static_cast<size_t>(wheel)) free_.resize(static_cast<size_t>(wheel) + 1, false);
  free_[static_cast<size_t>(wheel)] = !keeps;
}

void TyreRaycastVehicle::updateFriction(btScalar timeStep) {
  const int wheels = getNumWheels();
  slip_.assign(static_cast<size_t>(std::max(0, wheels)), 0.0f);
  btRigidBody& chassis = *getRigidBody();
  if (wheels <= 0 || !(timeStep > 0) || !(chassis.getInvMass() > 0)) return;
  int onGround = 0;
  for (int i = 0; i < wheels; ++i) onGround += m_wheelInfo[i].m_raycastInfo.m_groundObject ? 1 : 0;
  if (onGround == 0) return;

  struct Push {
    btVector3 impulse, at;
  };
  std::vector<Push> pushes;
  pushes.reserve(static_cast<size_t>(wheels));
  const btMatrix3x3& basis = chassis.getCenterOfMassTransform().getBasis();
  const btVector3 ahead = basis.getColumn(getForwardAxis());
  const btVector3 right = basis.getColumn(getRightAxis());
  for (int i = 0; i < wheels; ++i) {
    btWheelInfo& wheel = m_wheelInfo[i];
    wheel.m_skidInfo = 1;
    if (!wheel.m_raycastInfo.m_groundObject) continue;
    const btVector3& normal = wheel.m_raycastInfo.m_contactNormalWS;
    btVector3 axle = wheel.m_worldTransform.getBasis().getColumn(getRightAxis());
    axle -= normal * normal.dot(axle);
    if (!(axle.length2() > 1e-8f)) continue;
    axle.normalize();
    btVector3 forward = normal.cross(axle);
    if (!(forward.length2() > 1e-8f)) continue;
    forward.normalize();
    // Both along the car's own axes, whichever way the wheel's axle was set up.
    if (forward.dot(ahead) < 0) forward = -forward;
    if (axle.dot(right) < 0) axle = -axle;

    const btVector3 rel = wheel.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition();
    const btVector3 v = chassis.getVelocityInLocalPoint(rel);
    const float vf = forward.dot(v);
    const float vs = axle.dot(v);
    const float slip = std::atan2(vs, std::max(std::fabs(vf), kSlipSpeedFloor)) * kDegrees;
    slip_[static_cast<size_t>(i)] = slip;

    // What the tyre holds this step under its load.
    const float grip = std::max(0.0f, wheel.m_frictionSlip) * std::max(0.0f, wheel.m_wheelsSuspensionForce) * timeStep;
    // Sideways: the tyre curve, but never more than stops the wheel sliding sideways (shared by
    // the wheels on the ground), so at a crawl the car neither jitters nor creeps.
    const float sideMass = InverseMassAlong(chassis, rel, axle);
    float side = -std::copysign(grip * sideways.ShareAt(slip), vs);
    if (sideMass > 0) {
      const float stop = std::fabs(vs) / sideMass / static_cast<float>(onGround);
      side = std::clamp(side, -stop, stop);
    }
    // Along the wheel: the engine's pull and the brake, which holds at most its own impulse.
    float along = wheel.m_engineForce * timeStep;
    if (wheel.m_brake > 0) {
      const float forwardMass = InverseMassAlong(chassis, rel, forward);
      const float stop = forwardMass > 0 ? -vf / forwardMass / static_cast<float>(onGround) : 0.0f;
      along += std::clamp(stop, -wheel.m_brake, wheel.m_brake);
    }
    // Both share the grip: a wheel that spins or locks loses its sideways hold with it; one that
    // keeps its sideways grip gives its drive and brake what is left, at least a share.
    const float total = std::sqrt(along * along + side * side);
    if (total > grip) {
      const bool free = static_cast<size_t>(i) < free_.size() && free_[static_cast<size_t>(i)];
      if (free) {
        const float share = total > 0 ? grip / total : 0.0f;
        along *= share;
        side *= share;
        wheel.m_skidInfo = share;
      } else {
        const float least = (wheel.m_brake > 0 ? kLeastBrakeShare : kLeastDriveShare) * grip;
        const float left = std::max(least, std::sqrt(std::max(0.0f, grip * grip - side * side)));
        along = std::clamp(along, -left, left);
        const float sideLeft = std::sqrt(std::max(0.0f, grip * grip - along * along));
        side = std::clamp(side, -sideLeft, sideLeft);
        wheel.m_skidInfo = grip > 0 ? std::sqrt(along * along + side * side) / total : 0.0f;
      }
    }
    if (!std::isfinite(along) || !std::isfinite(side)) continue;
    // At the tyre's contact, below the mass centre: the body leans in a corner and pitches
    // under the gas and the brake as its springs allow.
    pushes.push_back({forward * along + axle * side, rel});
  }
  for (const Push& p : pushes) chassis.applyImpulse(p.impulse, p.at);
}

}  // namespace vehicle
