/*
 * Holds one process-wide set of car settings in a function-local static, which the class's static
 * getters and setters reach through Current(). The setters store what they are given without
 * clamping, so range checks fall to the readers. A change sends no notice: a car sees it when it
 * next reads the setting.
 */
#include "platform/vehicle/VehicleControllerSettings.h"

#include <utility>

namespace vehicle {
namespace {

// The initialisers here are the defaults that Reset() restores, so a new field needs its own. The
// header's comments repeat them and must be kept in step.
struct Settings {
  int behaviorIndex = 0;
  bool mobileControllerEnabled = false;
  MobileControllerType mobileController = MobileControllerType::TouchScreen;
  float tiltSensitivity = 2.5f;
  bool automaticGear = true;
  // At 3 per second a held pedal goes from 0 to 1 in a third of a second; at 5 a released one
  // falls back in 0.2 s.
  float pedalSensitivity = 3.0f;
  float pedalGravity = 5.0f;
  bool particleEffects = true;
  VehicleCollisionHandler collisionEnter;
  VehicleCollisionHandler collisionStay;
};

// Read and written on the main thread only, like the cars that use them.
Settings& Current() {
  // Built on the first call, so even code run during static initialisation finds the defaults in
  // place.
  static Settings settings;
  return settings;
}

}  // namespace

// This also empties both collision handlers, so the game has to install its own again afterwards.
void VehicleControllerSettings::Reset() { Current() = Settings{}; }

int VehicleControllerSettings::BehaviorIndex() { return Current().behaviorIndex; }
void VehicleControllerSettings::SetBehavior(int index) { Current().behaviorIndex = index; }

bool VehicleControllerSettings::MobileControllerEnabled() { return Current().mobileControllerEnabled; }
void VehicleControllerSettings::SetMobileControllerEnabled(bool enabled) {
  Current().mobileControllerEnabled = enabled;
}

MobileControllerType VehicleControllerSettings::MobileController() { return Current().mobileController; }
void VehicleControllerSettings::SetMobileController(MobileControllerType type) {
  Current().mobileController = type;
}

float VehicleControllerSettings::TiltSensitivity() { return Current().tiltSensitivity; }
void VehicleControllerSettings::SetTiltSensitivity(float sensitivity) {
  Current().tiltSensitivity = sensitivity;
}

bool VehicleControllerSettings::AutomaticGear() { return Current().automaticGear; }
void VehicleControllerSettings::SetAutomaticGear(bool automatic) { Current().automaticGear = automatic; }

float VehicleControllerSettings::PedalSensitivity() { return Current().pedalSensitivity; }
void VehicleControllerSettings::SetPedalSensitivity(float perSecond) {
  Current().pedalSensitivity = perSecond;
}
float VehicleControllerSettings::PedalGravity() { return Current().pedalGravity; }
void VehicleControllerSettings::SetPedalGravity(float perSecond) { Current().pedalGravity = perSecond; }

bool VehicleControllerSettings::ParticleEffectsEnabled() { return Current().particleEffects; }
void VehicleControllerSettings::SetParticleEffectsEnabled(bool enabled) {
  Current().particleEffects = enabled;
}

// Both handlers are replaced together; an empty one removes that rule.
void VehicleControllerSettings::SetCollisionHandlers(VehicleCollisionHandler enter, VehicleCollisionHandler stay) {
  Current().collisionEnter = std::move(enter);
  Current().collisionStay = std::move(stay);
}
// May be empty, and calling an empty std::function throws, so test it first.
const VehicleCollisionHandler& VehicleControllerSettings::CollisionEnterHandler() { return Current().collisionEnter; }
const VehicleCollisionHandler& VehicleControllerSettings::CollisionStayHandler() { return Current().collisionStay; }

}  // namespace vehicle
