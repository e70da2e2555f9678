#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Event.h"

// One ray of the parking sensor, cast every frame from its object.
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

  void Update() override { CheckRay(); }
  void CheckRay();
};
