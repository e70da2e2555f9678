#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/rooms/RoomValue.h"
#include "platform/vehicle/VehicleController.h"

namespace physics {
class Rigidbody;
}

// The driving state a car's owner streams to the copies on the other clients, in a fixed
// order: 32-bit little-endian floats and integers, one byte per switch, the wheel count
// before the wheels' cambers, then pose and velocity.
struct VehicleStreamState {
  float gasInput = 0, brakeInput = 0, steerInput = 0, handbrakeInput = 0, boostInput = 0, clutchInput = 0,
        idleInput = 0;
  std::int32_t currentGear = 0;
  std::int32_t direction = 1;
  bool changingGear = false, semiAutomaticGear = false;
  float fuelInput = 1;
  bool engineRunning = false, lowBeamHeadlightsOn = false, highBeamHeadlightsOn = false;
  std::int32_t indicatorsOn = 0;
  std::vector<float> cambers;
  bool extraRearWheelsDriven = false;
  std::int32_t drivenWheels = 1;
  float biasedWheelTorque = 0.5f;
  bool canGoReverseNow = true;
  float engineTorque = 0, brakeTorque = 0, minEngineRPM = 0, maxEngineRPM = 0, engineInertia = 0;
  bool useRevLimiter = false, useExhaustFlame = false, useClutchMarginAtFirstGear = false;
  float highSpeedSteerAngle = 0, highSpeedSteerAngleAtSpeed = 0, antiRollFrontHorizontal = 0,
        antiRollRearHorizontal = 0, antiRollVertical = 0, maxSpeed = 0, engineHeat = 0, engineHeatRate = 0;
  std::int32_t totalGears = 0;
  float gearShiftingDelay = 0, gearShiftingThreshold = 0, clutchInertia = 0;
  bool neutralGear = false;
  float launchAmount = 0;
  bool ABS = false, TCS = false, ESP = false, steeringHelper = false, tractionHelper = false, counterSteering = false,
       useNitrous = false, useTurbo = false;
  engine::Vector3 position;
  engine::Quaternion rotation;
  engine::Vector3 velocity;

  friend bool operator==(const VehicleStreamState&, const VehicleStreamState&) = default;

  // The record's length for a car of that many wheels.
  static std::size_t Bytes(std::size_t wheels);
};

rooms::Bytes WriteVehicleState(const VehicleStreamState& state);
// How far from the origin a streamed car may be, in metres (every map lies well within), and
// how fast it may go, in m/s.
inline constexpr float kStreamWorldExtent = 10000.0f;
inline constexpr float kStreamMaxSpeed = 200.0f;

// Nothing unless the bytes are exactly a record for that many wheels with finite numbers,
// switches of 0 or 1, enumerations in range, a pose within the world's extent, a speed no car
// reaches and a rotation of about unit length: a bad packet is dropped whole.
std::optional<VehicleStreamState> ReadVehicleState(const rooms::Bytes& bytes, std::size_t wheels);

// What the owner's car has now (rows 1-51 from its controller, the pose and velocity).
VehicleStreamState CaptureVehicleState(const vehicle::VehicleController& car, const physics::Rigidbody* body);
// Rows 1-51 into a copy's controller, the cambers wheel by wheel.
void ApplyVehicleState(const VehicleStreamState& state, vehicle::VehicleController& car);

// Where a copy goes in one physics step toward the last received state, received `age`
// seconds ago: within 15 m it glides toward the received position carried on by the received
// velocity (for at most a second, so a stalled stream leaves the car standing), beyond it jumps.
struct VehiclePose {
  engine::Vector3 position;
  engine::Quaternion rotation;
};
inline constexpr float kGlideJumpDistance = 15.0f;
inline constexpr double kGlideMaxAge = 1.0;
VehiclePose GlideToward(const VehiclePose& now, const VehicleStreamState& received, double age, float step);
