#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/vehicle/VehicleWheel.h"

namespace vehicle {

// The per-car part of the vehicle physics controller, on the car's root object: its wheels.
// A car has a front-left, front-right, rear-left and rear-right wheel and may carry extra
// rear wheels (trucks, trailers).
class VehicleController : public engine::Component {
 public:
  engine::Ref<VehicleWheel> FrontLeftWheel;
  engine::Ref<VehicleWheel> FrontRightWheel;
  engine::Ref<VehicleWheel> RearLeftWheel;
  engine::Ref<VehicleWheel> RearRightWheel;
  std::vector<engine::Ref<VehicleWheel>> ExtraRearWheels;
  // Whether the car takes the player's input, its engine state and its head-light beams.
  bool canControl = false;
  bool engineRunning = false;
  bool lowBeamHeadlightsOn = false;
  bool highBeamHeadlightsOn = false;
  // Steering input, -1 (full to the negative side) to 1.
  float steerInput = 0.0f;

  void OnEnable() override;
  void OnDisable() override;

  // The player's car: of the enabled controllers that take control input, the one enabled
  // last; nullptr when there is none.
  static VehicleController* ActivePlayerVehicle();

  void StartEngine() { engineRunning = true; }
  void KillEngine() { engineRunning = false; }

  // The wheel list: front left, front right, rear left, rear right, then the extra rear
  // wheels; wheels that are not set are left out.
  std::vector<VehicleWheel*> Wheels() const;
  bool IsFrontWheel(const VehicleWheel& wheel) const {
    return FrontLeftWheel == &wheel || FrontRightWheel == &wheel;
  }
};

}  // namespace vehicle
