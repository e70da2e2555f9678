#pragma once
#include <vector>

#include "driving/VehicleRayController.h"
#include "frame/VehicleExtra.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace audio {
class AudioSource;
}
namespace vehicle {
class VehicleController;
}

// The parking sensor of a car: every 0.3 s it reads its four corners and, while the car is
// at 10 or slower and a corner sees something nearer than 1 m, sounds the beeper, louder the
// nearer. Its object is off until the parking city switches it on.
class VehicleSensorSystem : public VehicleExtra {
 public:
  Kind ExtraKind() const override { return Kind::Sensor; }
  engine::Ref<engine::GameObject> SensorParent;
  engine::Ref<audio::AudioSource> audioSource;
  std::vector<engine::Ref<VehicleRayController>> vehicleRayControllers;
  // 1 means nothing near, so a corner that has not reported yet (or is missing) stays quiet.
  float VehicleRayControllerFrontRight = 1;
  float VehicleRayControllerFrontLeft = 1;
  float VehicleRayControllerBackRight = 1;
  float VehicleRayControllerBackLeft = 1;
  float AudioVolume = 0;
  engine::Ref<vehicle::VehicleController> vehicleController;

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  engine::Routine SensorLoop();

 private:
  void Beeper(bool on);
};
