#pragma once
#include <string>

#include "platform/engine/Math.h"

// Seat and target placement of the driver figure for the cars its VehicleName names (by
// containment). Positions are local; rotations are Euler angles in degrees.
struct DriverSettings {
  std::string VehicleName;
  engine::Vector3 DriverParentPos{};
  engine::Vector3 DriverParentRot{};
  engine::Vector3 HeadTargetPos{};
  engine::Vector3 HeadTargetRot{};
  engine::Vector3 PelvisTargetPos{};
  engine::Vector3 PelvisTargetRot{};
  engine::Vector3 PedalGasTargetPos{};
  engine::Vector3 PedalGasTargetRot{};
  engine::Vector3 PedalBreakTargetPos{};
  engine::Vector3 PedalBreakTargetRot{};
  engine::Vector3 GearTargetPos{};
  engine::Vector3 HandbrakeTargetPos{};
};
