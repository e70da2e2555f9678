#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Event.h"

namespace vehicle {
class VehicleController;
}

// One ray of the parking sensor, cast at every physics step from its object while the car is
// slow enough for the beeper to matter.
class VehicleRaySensor : public engine::Component {
 public:
  float Length = 1;
  int ObstructedByLayers = physics::kAllLayers;
  engine::Vector3 Direction{0, 0, 1};
  bool WorldSpace = false;
  physics::RaycastHit obstructionRayHit;
  bool isObstructed = false;
  ui::Event<> OnObstruction;
  ui::Event<> OnClear;

  // The beeper sounds at 10 km/h or slower; twice that leaves every ray fresh by the time a
  // braking car gets there.
  static constexpr float kCastAtOrBelowKmh = 20;

  void Start() override;
  void FixedUpdate() override;
  void CheckRay();

 private:
  engine::Ref<vehicle::VehicleController> car_;
  bool hasCar_ = false;
};
