// The car's extras: driver figure, horn, parking sensor, the shadow's ground check, the
// minimap entry, and the repairs of the car's physics objects after it starts or is enabled.
#include "frame/MenuGarage.h"
#include "frame/VehicleExtra.h"
#include "frame/VehicleManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/hud/NavigationElement.h"
#include "platform/hud/NavigationPlayer.h"
#include "platform/hud/NavigationPlayerCamera.h"
#include "platform/hud/NavigationSystem.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/vehicle/VehicleController.h"

namespace {

constexpr const char* kChassisJointName = "ChassisJoint(Clone)";
constexpr const char* kMainCameraTag = "MainCamera";
constexpr double kDriverBodyHideDelay = 0.1;
constexpr double kPhysicsRepairDelay = 2.0;

// The first active object tagged as the main camera.
engine::GameObject* MainCamera(engine::World& world) {
  engine::GameObject* found = nullptr;
  for (engine::GameObject* root : world.Roots()) {
    root->Walk(false, [&](engine::GameObject& o) {
      if (o.CompareTag(kMainCameraTag)) found = &o;
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

}  // namespace

void VehicleManager::Awake() {
  // The first of each kind, depth first.
  VehicleDriverFigure* driver = nullptr;
  VehicleExtra* sensor = nullptr;
  VehicleExtra* sparkle = nullptr;
  for (VehicleExtra* extra : gameObject().GetComponentsInChildren<VehicleExtra>(true)) {
    switch (extra->ExtraKind()) {
      case VehicleExtra::Kind::Driver:
        if (!driver) driver = static_cast<VehicleDriverFigure*>(extra);
        break;
      case VehicleExtra::Kind::Sensor:
        if (!sensor) sensor = extra;
        break;
      case VehicleExtra::Kind::ContactSparkle:
        if (!sparkle) sparkle = extra;
        break;
    }
  }
  driverInVehicleController = driver;
  if (driverInVehicleController && driverActiveSpecialTime) DriverActivite(true);
  // The sensor stays off until the parking city switches it on.
  if (sensor) {
    SensorParent = &sensor->gameObject();
    sensor->gameObject().SetActive(false);
  }
  if (sparkle) ContactSparkle = &sparkle->gameObject();
}

void VehicleManager::Start() {
  if (HornPrefab) HornPrefab->SetActive(false);
  wheelColliders.clear();
  if (vehicle::VehicleController* controller = Controller()) {
    for (vehicle::VehicleWheel* wheel : controller->Wheels()) {
      if (physics::WheelCollider* collider = wheel->wheelCollider()) wheelColliders.emplace_back(collider);
    }
  }
  if (InMenuScene()) DriverActivite(true);
  StartCoroutine(RepairPhysicsObjects());
}

engine::Routine VehicleManager::RepairPhysicsObjects() {
  co_await engine::WaitForSeconds{kPhysicsRepairDelay};
  for (physics::MeshCollider* collider : gameObject().GetComponentsInChildren<physics::MeshCollider>()) {
    collider->transform().localScale = {1, 1, 1};
  }
  engine::Transform* joint = transform().Find(kChassisJointName);
  ChassisJoint = joint ? &joint->gameObject() : nullptr;
}

void VehicleManager::OnEnable() {
  if (!ChassisJoint) return;
  // Re-enabling leaves the joint's frame skewed; setting its axis again rebuilds the frame.
  engine::Transform& t = ChassisJoint->transform();
  const engine::Quaternion kept = t.localRotation;
  t.localRotation = engine::Quaternion{0, 0, 0, 0};
  if (auto* configurable = ChassisJoint->GetComponent<physics::ConfigurableJoint>()) {
    configurable->SetAxis(configurable->axis());
  }
  t.localRotation = kept;
}

void VehicleManager::Update() {
  // In the garage the shadow never follows ground contact.
  if (MenuGarage::Live()) return;
  if (TimerForWheelIsGroundedTime > 0) TimerForWheelIsGroundedTime -= static_cast<float>(world().time().deltaTime);
  if (TimerForWheelIsGroundedTime > 0) return;
  TimerForWheelIsGroundedTime = TimerForWheelIsGroundedTimer;
  if (!CarShadowPrefab) return;
  bool grounded = false;
  for (const auto& collider : wheelColliders) {
    if (collider && collider->isGrounded()) grounded = true;
  }
  CarShadowPrefab->SetActive(grounded);
}

void VehicleManager::DriverActivite(bool active) {
  if (driverInVehicleController) driverInVehicleController->gameObject().SetActive(active);
  // A car switched off while it is set up runs no routine, and the body is hidden only in the
  // garage anyway: nothing to start then.
  if (gameObject().activeInHierarchy()) StartCoroutine(HideDriverBodyInGarage());
}

engine::Routine VehicleManager::HideDriverBodyInGarage() {
  co_await engine::WaitForSeconds{kDriverBodyHideDelay};
  if (!InMenuScene() || !driverInVehicleController) co_return;
  if (driverInVehicleController->DriverParent) driverInVehicleController->DriverParent->SetActive(false);
}

void VehicleManager::SetHorn(bool hornActive) {
  if (HornPrefab) HornPrefab->SetActive(hornActive);
}

void VehicleManager::SetSensor(bool active) {
  if (SensorParent) SensorParent->SetActive(active);
}

void VehicleManager::SetHudNavigationSystem(bool MyPlayerActive, std::shared_ptr<const hud::MinimapProfile> mapProfile) {
  auto* system = world().FindObjectOfType<hud::NavigationSystem>(true);
  if (!system) {
    engine::Log::Warning("SetHudNavigationSystem -> VehicleManager -> the scene has no minimap");
    return;
  }
  system->minimapProfile = std::move(mapProfile);
  if (engine::GameObject* camera = MainCamera(world())) {
    if (!camera->GetComponent<hud::NavigationPlayerCamera>()) camera->AddComponent<hud::NavigationPlayerCamera>();
  }
  if (MyPlayerActive) {
    if (!gameObject().GetComponent<hud::NavigationPlayer>()) gameObject().AddComponent<hud::NavigationPlayer>();
  } else {
    auto* element = gameObject().GetComponent<hud::NavigationElement>();
    if (!element) element = &gameObject().AddComponent<hud::NavigationElement>();
    element->settings = HUDNavigationElementSettings;
  }
  system->SetEnabled(true);
}
