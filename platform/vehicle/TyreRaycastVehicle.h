#pragma once
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace vehicle {

// How a tyre's sideways grip follows its slip angle, as a share of the grip the load and the
// wheel's friction figure allow: rising to the full grip at `peakSlip`, falling off to
// `slideShare` of it by `slideSlip` and staying there. Angles in degrees.
struct TyreCurve {
  float peakSlip = 7;
  float slideSlip = 20;
  float slideShare = 0.8f;

  // The share of the grip at a slip angle (degrees, either sign).
  float ShareAt(float slipDegrees) const;
};

// A raycast vehicle whose tyres hold sideways by their slip angle, as real tyres do, instead of
// Bullet's almost rigid sideways hold: the car corners up to its tyres' grip, then slides. Drive
// and brakes share that grip with the sideways force, so a wheel that spins or locks slides
// sideways too. Each wheel's `m_frictionSlip` is its friction figure, `m_skidInfo` reads 1 while
// it grips and less as it slides.
class TyreRaycastVehicle final : public btRaycastVehicle {
 public:
  TyreRaycastVehicle(const btVehicleTuning& tuning, btRigidBody* chassis, btVehicleRaycaster* rays);

  TyreCurve sideways;

  void updateFriction(btScalar timeStep) override;

  // The wheel's slip angle of the last step, degrees; 0 off the ground.
  float SlipAngle(int wheel) const;

  // Traction control and anti-lock brakes on a wheel: its drive and brake take only the grip
  // its sideways hold leaves (though never all of it), so it neither spins nor locks into a
  // slide. Off, as on a pulled handbrake, drive and brake share the grip with the sideways
  // hold in proportion. On by default.
  void SetKeepsSidewaysGrip(int wheel, bool keeps);

 private:
  std::vector<float> slip_;
  std::vector<bool> free_;  // wheels whose drive and brake may take their sideways grip
};

}  // namespace vehicle
