/*
 * Turns the corners' distances into a beep. Awake finds the audio source and silences it, and
 * Start collects the corners and the car. SensorLoop, begun on each enable, copies the corners'
 * distanceCalculated into the four fields, takes the smallest and sets the volume and the beeper
 * from it.
 */
#include "driving/VehicleSensorSystem.h"

#include <algorithm>
#include <string>

#include "frame/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"
#include "platform/vehicle/VehicleController.h"

namespace {
constexpr double kPeriod = 0.3;
constexpr float kSlowSpeed = 10;

bool SoundOff() { return SoundManager::SoundSwitch().find('0') != std::string::npos; }
}  // namespace

void VehicleSensorSystem::Awake() {
  SensorParent = &gameObject();
  audioSource = gameObject().GetComponent<audio::AudioSource>();
  Beeper(false);
}

void VehicleSensorSystem::Start() {
  vehicleRayControllers.clear();
  // The search goes through the children, so a controller on this very object is not collected.
  for (engine::Transform* child : transform().Children()) {
    for (VehicleRayController* c : child->gameObject().GetComponentsInChildren<VehicleRayController>(true)) {
      vehicleRayControllers.emplace_back(c);
    }
  }
  vehicleController = transform().root().gameObject().GetComponent<vehicle::VehicleController>();
}

// Routines end with their object, so each switch-on begins the loop anew.
void VehicleSensorSystem::OnEnable() { StartCoroutine(SensorLoop()); }

void VehicleSensorSystem::Beeper(bool on) {
  if (audio::AudioSource* source = audioSource.get()) source->SetEnabled(on);
}

engine::Routine VehicleSensorSystem::SensorLoop() {
  for (;;) {
    // This also holds back a loop that begins before Start has found the car.
    while (SoundOff() || !vehicleController) {
      Beeper(false);
      co_await engine::NextFrame{};
    }
    for (const auto& ref : vehicleRayControllers) {
      VehicleRayController* corner = ref.get();
      if (!corner || corner->vehicleRaySensors.empty()) continue;
      // Corners are matched by exact object name; one renamed in the scene no longer updates its
      // field, which then stays at 1.
      const std::string& name = corner->gameObject().name;
      if (name == "VehicleRayControllerFrontRight") VehicleRayControllerFrontRight = corner->distanceCalculated;
      if (name == "VehicleRayControllerFrontLeft") VehicleRayControllerFrontLeft = corner->distanceCalculated;
      if (name == "VehicleRayControllerBackRight") VehicleRayControllerBackRight = corner->distanceCalculated;
      if (name == "VehicleRayControllerBackLeft") VehicleRayControllerBackLeft = corner->distanceCalculated;
    }
    const float m = std::min({VehicleRayControllerFrontRight, VehicleRayControllerFrontLeft,
                              VehicleRayControllerBackRight, VehicleRayControllerBackLeft});
    if (m < 1 && vehicleController->speed <= kSlowSpeed) {
      AudioVolume = m;
      // At m = 0.4 the volume is 0.3. It approaches 0.5 as m nears 0, and the m < 1 test above
      // keeps it from going negative.
      if (audio::AudioSource* source = audioSource.get()) source->volume = (1 - m) * 0.5f;
      Beeper(true);
    } else {
      Beeper(false);
    }
    // The sound switch going off silences the beeper at once, not at the end of the wait.
    const double until = world().time().time + kPeriod;
    co_await engine::WaitUntil{[this, until] { return world().time().time >= until || SoundOff(); }};
  }
}
