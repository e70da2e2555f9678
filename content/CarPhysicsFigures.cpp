#include "content/CarPhysicsFigures.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kGravity = 9.81f;
constexpr float kRollingResistance = 0.013f;
constexpr float kEfficiency = 0.85f;
// The engine's torque share just under its limiter (the controller's curve falls to 75 %).
constexpr float kTorqueShareAtLimiter = 0.76f;

struct Style {
  VehicleCategory category;
  float mass;        // kg
  float maxRPM;
  float peakShare;   // of the rev range where the torque peaks
  int gears;
  float spread;      // first gear ratio over top gear ratio
  // Sports cars send most of their pull to the rear and some to the front, so they put down
  // their power and still drift on the handbrake.
  vehicle::DrivenWheels driven;
  float shiftTime;   // s
  // The share of the engine's torque times its top revs that a full-gas run from a standstill
  // turns into speed, shifts and the climb through each gear included: less with few, far-apart
  // gears and slow shifts.
  float powerUsed;
  // Height of the mass centre above the road (m): the body leans on its springs about it.
  float massHeight;
};

constexpr Style kStyles[] = {
    {VehicleCategory::HATCHBACK, 1150, 6200, 0.6f, 5, 3.6f, vehicle::DrivenWheels::Front, 0.35f, 0.46f, 0.52f},
    {VehicleCategory::SEDAN, 1450, 6500, 0.6f, 6, 4.2f, vehicle::DrivenWheels::Rear, 0.3f, 0.46f, 0.5f},
    {VehicleCategory::SUV, 1950, 6000, 0.55f, 6, 4.4f, vehicle::DrivenWheels::All, 0.35f, 0.47f, 0.62f},
    {VehicleCategory::CLASSIC, 1300, 6000, 0.6f, 4, 3.0f, vehicle::DrivenWheels::Rear, 0.45f, 0.425f, 0.5f},
    {VehicleCategory::SPORT, 1450, 7500, 0.65f, 6, 4.4f, vehicle::DrivenWheels::Biased, 0.2f, 0.46f, 0.45f},
    {VehicleCategory::SUPERSPORT, 1500, 8500, 0.65f, 7, 5.0f, vehicle::DrivenWheels::All, 0.12f, 0.46f, 0.4f},
};

const Style& StyleOf(VehicleCategory category) {
  for (const Style& s : kStyles) {
    if (s.category == category) return s;
  }
  return kStyles[1];
}

float Positive(float v, float fallback) { return std::isfinite(v) && v > 0 ? v : fallback; }

}  // namespace

float CarPhysicsFigures::ZeroTo100For(float acceleration) {
  // 14 s at 30, halving about every 28 points: 2.7 s at 96.
  const float a = std::clamp(std::isfinite(acceleration) ? acceleration : 30.0f, 0.0f, 120.0f);
  return 14.0f * std::exp(-0.0249f * (a - 30.0f));
}

CarPhysicsFigures CarPhysicsFigures::FromCard(const Info& card, VehicleCategory category, float wheelRadius) {
  const Style& style = StyleOf(category);
  const float radius = Positive(wheelRadius, 0.35f);
  CarPhysicsFigures f;
  f.maxSpeed = std::clamp(Positive(card.Speed, 180), 60.0f, 500.0f);
  f.engineTorque = std::clamp(Positive(card.Torque, 250), 50.0f, 2000.0f);
  f.drivenWheels = style.driven;
  f.rearTorqueShare = style.driven == vehicle::DrivenWheels::Biased ? 0.65f : 0.5f;
  f.gearShiftingDelay = style.shiftTime;
  f.massHeight = style.massHeight;
  f.rollingResistance = kRollingResistance;
  f.engineBrakeTorque = 0.2f * f.engineTorque;

  // The weight that gives the card's 0-100 with the style's rev range; where the style's weight
  // band stops it, the rev range moves instead.
  const float seconds = ZeroTo100For(card.Acceleration);
  const float v100 = 100 / 3.6f;
  const auto omega = [](float rpm) { return rpm * 2 * kPi / 60; };
  const float energy = 0.5f * v100 * v100;  // per kg
  const float pull = style.powerUsed * kEfficiency * f.engineTorque * omega(style.maxRPM);
  f.mass = std::clamp(pull * seconds / energy, 0.85f * style.mass, 1.35f * style.mass);
  const float rpm = f.mass * energy / seconds / (style.powerUsed * kEfficiency * f.engineTorque) * 60 / (2 * kPi);
  f.maxEngineRPM = std::clamp(rpm, 0.65f * style.maxRPM, 1.15f * style.maxRPM);
  f.peakTorqueRPM = style.peakShare * f.maxEngineRPM;

  // Top gear reaches the limiter at the card's top speed; the others step down evenly to first.
  const float vTop = f.maxSpeed / 3.6f;
  const float topTotal = omega(f.maxEngineRPM) * radius / vTop;
  const float top = topTotal / f.finalDriveRatio;
  f.gearRatios.clear();
  for (int g = 0; g < style.gears; ++g) {
    const float t = style.gears > 1 ? static_cast<float>(g) / static_cast<float>(style.gears - 1) : 1.0f;
    f.gearRatios.push_back(top * std::pow(style.spread, 1.0f - t));
  }

  // Drag takes what the engine gives at the top, less the rolling resistance, at 15 % past the
  // card's speed: the car gets to the limiter at the card's speed with pull to spare.
  const float pushAtTop = kTorqueShareAtLimiter * f.engineTorque * topTotal * kEfficiency / radius;
  const float resisting = pushAtTop - f.rollingResistance * f.mass * kGravity;
  f.dragCoefficient = std::max(0.05f, resisting / (1.3225f * vTop * vTop));

  // Control 40-96: the road cars' 0.9-1.1 g in a corner.
  const float control = std::clamp(std::isfinite(card.Control) ? card.Control : 60.0f, 0.0f, 100.0f);
  f.tyreGrip = 0.93f + 0.2f * std::clamp((control - 40) / 56, 0.0f, 1.0f);
  return f;
}

void CarPhysicsFigures::ApplyTo(vehicle::VehicleController& car, physics::Rigidbody& body) const {
  body.mass = mass;
  // The car's origin sits on the road under its springs' sag.
  body.centerOfMass = {0, massHeight, 0};
  car.engineTorque = engineTorque;
  car.peakTorqueRPM = peakTorqueRPM;
  car.maxEngineRPM = maxEngineRPM;
  car.engineBrakeTorque = engineBrakeTorque;
  car.gearRatios = gearRatios;
  car.totalGears = static_cast<int>(gearRatios.size());
  car.finalDriveRatio = finalDriveRatio;
  car.drivetrainEfficiency = kEfficiency;
  car.dragCoefficient = dragCoefficient;
  car.rollingResistance = rollingResistance;
  car.tyreGrip = tyreGrip;
  car.maxSpeed = maxSpeed;
  car.gearShiftingDelay = gearShiftingDelay;
  car.drivenWheels = drivenWheels;
  car.biasedWheelTorque = rearTorqueShare;
}

}  // namespace content
