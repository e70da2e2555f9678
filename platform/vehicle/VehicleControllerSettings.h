#pragma once
#include <functional>

namespace physics {
struct Collision;
}

namespace vehicle {

class VehicleController;
using VehicleCollisionHandler = std::function<void(VehicleController&, const physics::Collision&)>;

// The controller's own numbering of its touch control schemes.
enum class MobileControllerType { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };

// Global settings of the vehicle physics controller, shared by every car. Static and
// settable; Reset() returns to the defaults below.
class VehicleControllerSettings {
 public:
  static void Reset();

  // Behaviour preset by index: 0 normal, 2 drift. Default 0.
  static int BehaviorIndex();
  static void SetBehavior(int index);

  // Driven by touch widgets and tilt rather than keys. Default off.
  static bool MobileControllerEnabled();
  static void SetMobileControllerEnabled(bool enabled);

  // Default TouchScreen.
  static MobileControllerType MobileController();
  static void SetMobileController(MobileControllerType type);

  // Multiplies the device tilt in the Gyro scheme. Default 2.5.
  static float TiltSensitivity();
  static void SetTiltSensitivity(float sensitivity);

  // Default on.
  static bool AutomaticGear();
  static void SetAutomaticGear(bool automatic);

  // How fast a held pedal button rises and a released one falls, per second. Defaults 3 and 5.
  static float PedalSensitivity();
  static void SetPedalSensitivity(float perSecond);
  static float PedalGravity();
  static void SetPedalGravity(float perSecond);

  // Smoke, sparks and the like. Default on.
  static bool ParticleEffectsEnabled();
  static void SetParticleEffectsEnabled(bool enabled);

  // The game's collision rules, which every car calls before its own handling. None by default.
  static void SetCollisionHandlers(VehicleCollisionHandler enter, VehicleCollisionHandler stay);
  static const VehicleCollisionHandler& CollisionEnterHandler();
  static const VehicleCollisionHandler& CollisionStayHandler();
};

}  // namespace vehicle
