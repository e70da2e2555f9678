#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleWheel.h"

namespace vehicle {

struct RaycastVehicleState;

enum class IndicatorsOn { Off = 0, Right = 1, Left = 2, All = 3 };
enum class DrivenWheels { Front = 0, Rear = 1, All = 2, Biased = 3 };

// The vehicle physics controller on a car's root object: a raycast vehicle on the car's
// Rigidbody, with its wheels, engine, gearbox, lights and the player's inputs. Inputs are
// stored as written (the driving screen writes plain sums) and clamped where they are used;
// non-finite inputs count as 0. Without a Rigidbody the car keeps its state and never moves.
class VehicleController : public engine::Component {
 public:
  VehicleController();
  ~VehicleController() override;

  engine::Ref<VehicleWheel> FrontLeftWheel;
  engine::Ref<VehicleWheel> FrontRightWheel;
  engine::Ref<VehicleWheel> RearLeftWheel;
  engine::Ref<VehicleWheel> RearRightWheel;
  std::vector<engine::Ref<VehicleWheel>> ExtraRearWheels;
  // The steering wheel model, turned with the steering.
  engine::Ref<engine::GameObject> SteeringWheel;

  // Whether the car takes the player's input, and whether something else drives it (a
  // networked copy).
  bool canControl = false;
  bool externalController = false;
  bool engineRunning = false;
  bool lowBeamHeadlightsOn = false;
  bool highBeamHeadlightsOn = false;
  IndicatorsOn indicatorsOn = IndicatorsOn::Off;

  // Inputs, 0..1 (steering -1..1, right positive) once clamped.
  float gasInput = 0;
  float brakeInput = 0;
  float steerInput = 0;
  float handbrakeInput = 0;
  float boostInput = 0;
  float clutchInput = 0;
  float idleInput = 0;
  float fuelInput = 1;

  // Readouts, refreshed every physics step.
  float speed = 0;  // km/h, never negative
  float engineRPM = 0;
  // -1 reverse, 0 the first forward gear.
  int currentGear = 0;
  // 1 forwards, -1 backwards, 0 in park.
  int direction = 1;
  bool changingGear = false;
  bool semiAutomaticGear = false;
  // Park: the engine drives no wheel and the gearbox holds them.
  bool neutralGear = false;

  // Engine and gearbox.
  bool extraRearWheelsDriven = false;
  DrivenWheels drivenWheels = DrivenWheels::Rear;
  float biasedWheelTorque = 0.5f;
  bool canGoReverseNow = true;
  // The engine's torque curve: `engineTorque` newton-metres at `peakTorqueRPM`, less below
  // (towards idle) and above (towards `maxEngineRPM`, where the rev limiter cuts in).
  float engineTorque = 250;
  float peakTorqueRPM = 4200;
  float brakeTorque = 2000;
  float minEngineRPM = 800;
  float maxEngineRPM = 7000;
  float engineInertia = 0.3f;
  // Off the gas in gear the engine holds the car back with this torque at full revs.
  float engineBrakeTorque = 40;
  // Forward gear ratios, first to top; the final drive and the share of torque that reaches the
  // wheels.
  std::vector<float> gearRatios{3.6f, 2.2f, 1.5f, 1.15f, 0.92f, 0.76f};
  float reverseGearRatio = 3.4f;
  float finalDriveRatio = 3.9f;
  float drivetrainEfficiency = 0.85f;
  // Air drag in newtons per (m/s)² and rolling resistance as a share of the car's weight.
  float dragCoefficient = 0.38f;
  float rollingResistance = 0.013f;
  // The tyres' friction with the road; the drift set-up lowers it at the rear.
  float tyreGrip = 1.15f;
  bool useRevLimiter = true;
  bool useExhaustFlame = false;
  bool useClutchMarginAtFirstGear = true;
  float steerAngle = 40;  // degrees at low speed
  float highSpeedSteerAngle = 15;
  float highSpeedSteerAngleAtSpeed = 120;
  float antiRollFrontHorizontal = 1000;
  float antiRollRearHorizontal = 1000;
  float antiRollVertical = 0;
  float maxSpeed = 200;  // km/h, never passed under power
  float engineHeat = 15;
  float engineHeatRate = 1;
  int totalGears = 6;
  // The automatic box: how long a shift leaves the wheels without drive, and the share of the
  // rev range where full gas shifts up.
  float gearShiftingDelay = 0.35f;
  float gearShiftingThreshold = 0.9f;
  float clutchInertia = 0.25f;
  float launchAmount = 0;
  bool ABS = true;
  bool TCS = true;
  bool ESP = false;
  bool steeringHelper = true;
  bool tractionHelper = true;
  bool counterSteering = true;
  bool useNitrous = false;
  bool useTurbo = false;

  void StartEngine() { engineRunning = true; }
  void KillEngine() { engineRunning = false; }

  // Shifts to the gear (0 the first forward gear, -1 reverse) after the shifting delay.
  void StartShiftGear(int gear);
  void GearShiftUp();
  void GearShiftDown();

  // The child "All Audio Sources" that holds the car's sounds, made when missing.
  engine::GameObject& AllAudioSources();

  // The wheel list: front left, front right, rear left, rear right, then the extra rear
  // wheels; wheels that are not set are left out.
  std::vector<VehicleWheel*> Wheels() const;
  bool IsFrontWheel(const VehicleWheel& wheel) const {
    return FrontLeftWheel == &wheel || FrontRightWheel == &wheel;
  }
  // Whether a wheel touched the ground in the last step (raycast vehicle), else its ray.
  bool IsGrounded(const VehicleWheel& wheel) const;
  // The behaviour preset in force: 0 normal, 2 drift.
  int appliedBehavior() const { return appliedBehavior_; }

  // The car the player drives: the last enabled controller that takes control and has no
  // external controller; null when there is none.
  static VehicleController* ActivePlayerVehicle();

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const physics::Collision& collision) override;
  void OnCollisionStay(const physics::Collision& collision) override;

 private:
  engine::Routine ChangeGear(int gear);
  void BuildVehicle(physics::Rigidbody& body);
  void ReleaseVehicle();
  void ApplyBehavior(int index);
  void Drive(float dt);
  void PlaceWheelModels();
  void ShiftAutomatically(float gas, float brake, float wheelRPM);
  float GearRatio(int gear) const;
  float TorqueAt(float rpm) const;
  float WheelRadius() const;

  std::unique_ptr<RaycastVehicleState> vehicle_;
  int appliedBehavior_ = -1;
  engine::RoutineHandle shift_{};
  // Game time the last shift ended; the box waits a moment before the next.
  double shiftedAt_ = -1e9;
};

}  // namespace vehicle
