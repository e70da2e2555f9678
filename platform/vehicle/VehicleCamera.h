#pragma once
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/vehicle/VehicleController.h"

namespace physics {
struct RaycastHit;
}

namespace vehicle {

enum class VehicleCameraMode { Chase = 0, Cockpit = 1, Fixed = 3, Cinematic = 4 };

// The driving camera, on a scene's camera object: it follows the player's car and sets its
// own pose every late update for the mode in force. The twelve chase values shape the chase
// view; a paint::Camera on the same object takes the field of view.
class VehicleCamera : public engine::Component {
 public:
  // Where the cockpit view stands in the followed car's own space, looking along the car.
  static constexpr engine::Vector3 kCockpitEye{-0.35f, 1.15f, 0.1f};
  // How far off the followed car's solid box colliders a chase view pulled in by something
  // behind the car keeps: round the sides, ends and underside, and above the roof. A drawn
  // body, its wheels and fitted parts must stay within that.
  static constexpr float kBodyClearance = 0.5f;
  static constexpr float kRoofClearance = 1.0f;

  VehicleCameraMode cameraMode = VehicleCameraMode::Chase;

  float TPSDistance = 6;
  float TPSHeight = 2;
  float TPSHeightDamping = 10;
  float TPSRotationDamping = 3;
  float TPSMinimumFOV = 50;
  float TPSMaximumFOV = 70;
  float TPSTiltMaximum = 15;
  float TPSTiltMultiplier = 1.5f;
  float TPSYawAngle = 0;
  float TPSPitchAngle = 7;
  float TPSOffsetX = 0;
  float TPSOffsetY = 0.5f;

  // Orbit the chase view by the player's drags, and pull in before walls.
  bool useOrbitInChaseMode = false;
  bool useOcclusion = true;
  float orbitX = 0;  // degrees added to the chase yaw while orbiting
  float orbitY = 0;

  float fieldOfView = 60;
  // The car followed: the player's car at each late update.
  engine::Ref<VehicleController> playerCar;

  float chaseDistance() const { return TPSDistance; }
  void SetChaseDistance(float distance);
  // The next mode: chase, cockpit, fixed, cinematic, then chase again.
  void ChangeCamera();

  // The last enabled driving camera, or null.
  static VehicleCamera* ActivePlayerCamera();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  ~VehicleCamera() override;

 private:
  void Chase(engine::Transform& car, float dt, float kmh);
  std::optional<engine::Vector3> LiftedOverCar(engine::Transform& car, const engine::Vector3& focus,
                                               const engine::Vector3& span, const physics::RaycastHit& hit);
  void Tilt(engine::Transform& car, float kmh);
  void LookAt(const engine::Vector3& point);

  float yaw_ = 0;
  float height_ = 0;
  bool placed_ = false;
  float cinematicAngle_ = 0;
  VehicleCameraMode lastMode_ = VehicleCameraMode::Chase;
};

}  // namespace vehicle
