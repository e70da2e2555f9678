#pragma once
#include <vector>

#include "driving/DriverSettings.h"
#include "driving/VehicleSettingsForDriver.h"
#include "frame/VehicleExtra.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class VehicleManager;
namespace animation {
class FullBodyIK;
}
namespace physics {
class Rigidbody;
}
namespace vehicle {
class VehicleController;
}

// The seated driver figure of a car. It fits itself to the car the first time it is shown:
// hangs under a pivot at the car's steering wheel, takes its seat and targets from the entry
// that names the car, shows that car's steering-wheel model, and from then on turns the wheel
// with the car's and moves the right hand to the gear lever or the handbrake.
class DriverInVehicleController : public VehicleDriverFigure {
 public:
  engine::Ref<VehicleManager> vehicleManager;
  engine::Ref<engine::GameObject> InVehicle;
  engine::Ref<engine::GameObject> SteeringWheelsParent;
  engine::Ref<engine::GameObject> SteeringWheels;
  engine::Ref<engine::GameObject> HeadTarget;
  engine::Ref<engine::GameObject> PelvisTarget;
  engine::Ref<engine::GameObject> TargetRightToeBase;
  engine::Ref<engine::GameObject> TargetLeftToeBase;
  engine::Ref<engine::GameObject> GearTarget;
  engine::Ref<engine::GameObject> HandbrakeTarget;
  engine::Ref<engine::GameObject> TargetRightHandPrefab;
  engine::Vector3 TargetRightHandPos{};
  engine::Quaternion TargetRightHandRot{};
  engine::Ref<engine::GameObject> TargetLeftHandPrefab;
  engine::Ref<engine::GameObject> PedalGasTarget;
  engine::Ref<engine::GameObject> PedalBreakTarget;
  engine::Ref<engine::GameObject> TargetGearRightHandPrefab;
  engine::Vector3 TargetGearRightHandPos{};
  float TargetGearRightHandPullDistance = 0.5f;
  float TargetGearRightHandPullPosZTemp = 0;
  bool normalGearShift = false;
  float GearShiftAnimSpeed = 8;
  bool gearShifting = false;
  engine::Ref<animation::FullBodyIK> vRIK;
  engine::Ref<engine::GameObject> TargetHandBrakeRightHandPrefab;
  bool handbrakeAnimActive = false;
  engine::Ref<vehicle::VehicleController> carController;
  engine::Ref<physics::Rigidbody> carRigid;
  float steerInput = 0;
  float directionInput = 0;
  bool reversing = false;
  float impactInput = 0;
  float gearInput = 0;
  float handbrakeInput = 0;
  bool handbrakeActive = false;
  std::vector<DriverSettings> driverSettings;
  std::vector<VehicleSettingsForDriver> vehicleSettingsForDriver;
  int driverSettingsIndexForVehicle = 0;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  void SetFindPivot();
  void SetDriverSettings();
  void SetVehicleSettingsForDriver();
  engine::Routine GearShiftAnimation();
  engine::Routine HandbrakeAnim(bool active);

  // The entries that serve this car (the last match wins): the vehicle entry falls back to
  // driverSettingsIndexForVehicle, the seat entry to 0. -1 when the list has no such entry.
  int VehicleEntryIndex() const;
  int SeatEntryIndex() const;

 private:
  bool fitted_ = false;
  // One step of a hand move; true once within the distance.
  bool StepTowards(engine::GameObject& target, const engine::Vector3& goal, float within) const;
  void RightHandToWheel();
};
