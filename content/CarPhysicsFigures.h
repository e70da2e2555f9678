#pragma once
#include <vector>

#include "frame/Info.h"
#include "frame/VehicleCategory.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace content {

// How a car drives, worked out from what its shop card says (top speed, acceleration, torque,
// control) and its body style: the card's top speed is where the engine reaches its limiter in
// top gear and where the air drag leaves almost nothing to spare; the peak torque is the card's;
// the weight (within what the body style allows) and then the rev range set the pull so that a
// higher acceleration figure means a quicker 0-100 km/h; control sets the tyres' grip.
struct CarPhysicsFigures {
  float mass = 1350;
  float engineTorque = 250;
  float peakTorqueRPM = 4200;
  float maxEngineRPM = 7000;
  float engineBrakeTorque = 40;
  std::vector<float> gearRatios;
  float finalDriveRatio = 3.6f;
  float dragCoefficient = 0.38f;
  float rollingResistance = 0.013f;
  float tyreGrip = 1.15f;
  float maxSpeed = 200;
  float gearShiftingDelay = 0.3f;
  vehicle::DrivenWheels drivenWheels = vehicle::DrivenWheels::Rear;
  float rearTorqueShare = 0.5f;
  float massHeight = 0.5f;

  // 0-100 km/h in seconds that the acceleration figure stands for.
  static float ZeroTo100For(float acceleration);
  static CarPhysicsFigures FromCard(const Info& card, VehicleCategory style, float wheelRadius);
  void ApplyTo(vehicle::VehicleController& car, physics::Rigidbody& body) const;
};

}  // namespace content
