#include "modes/TrafficCarTrigger.h"

#include "modes/TrafficWaypointController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"

namespace {
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
}  // namespace

void TrafficCarTrigger::Start() {
  if (engine::Transform* parent = transform().parent()) {
    trafficWaypointController = parent->gameObject().GetComponent<TrafficWaypointController>();
  }
  if (trafficWaypointController) movementSpeedTemp = trafficWaypointController->movementSpeed;
  obstacles = {};
}

void TrafficCarTrigger::OnTriggerEnter(physics::Collider& other) {
  engine::GameObject& object = other.gameObject();
  if (Contains(object.name, "City")) return;
  const bool mesh = object.GetComponent<physics::MeshCollider>() != nullptr;
  if (!mesh && (Contains(object.name, "Trigger") || !accelerationActive)) return;
  ObstacleName = object.name;
  obstacles[0] = &object;
  engine::Transform* parent = object.transform().parent();
  if (object.GetComponent<physics::BoxCollider>()) {
    obstacles[1] = parent ? &parent->gameObject() : nullptr;
  } else if (mesh && parent && parent->parent()) {
    obstacles[1] = &parent->parent()->gameObject();
  }
  accelerationActive = false;
  StartChange(false);
}

void TrafficCarTrigger::OnTriggerExit(physics::Collider& other) {
  // Switching the car off lets go of what its volume held; the car keeps the reset it got then,
  // since no acceleration can run on a switched-off object and a freed flag would keep it
  // standing once placed again.
  if (!gameObject().activeInHierarchy() || gameObject().IsPendingDestroy()) return;
  const std::string& name = other.gameObject().name;
  if (Contains(name, "City") || Contains(name, "Trigger")) return;
  Release();
}

void TrafficCarTrigger::Update() {
  if (accelerationActive) return;
  for (const auto& slot : obstacles) {
    engine::GameObject* o = slot.get();
    if (!o || o->IsPendingDestroy() || !o->activeInHierarchy()) {
      Release();
      return;
    }
  }
}

void TrafficCarTrigger::Release() {
  accelerationActive = true;
  obstacles = {};
  StartChange(true);
}

void TrafficCarTrigger::Reset() {
  accelerationActive = false;
  obstacles = {};
}

void TrafficCarTrigger::StartChange(bool accelerate) {
  if (VehicleSpeedChangeTemp.valid()) StopCoroutine(VehicleSpeedChangeTemp);
  VehicleSpeedChangeTemp = {};
  // A car switched off or going away (a scene left, the game quitting) runs no routine: its
  // volume is freed by the car's reset, and once placed again its Update speeds it up.
  if (!gameObject().activeInHierarchy() || gameObject().IsPendingDestroy()) return;
  VehicleSpeedChangeTemp = StartCoroutine(accelerate ? Accelerating() : Braking());
}

engine::Routine TrafficCarTrigger::Braking() {
  for (int i = 0; i < smooth; ++i) {
    if (TrafficWaypointController* car = trafficWaypointController.get()) car->movementSpeed -= car->movementSpeed / 30;
    co_await engine::WaitForSeconds{acceleration};
  }
  if (TrafficWaypointController* car = trafficWaypointController.get()) car->movementSpeed = 0;
}

engine::Routine TrafficCarTrigger::Accelerating() {
  ObstacleName.clear();
  for (int i = 0; i < smooth; ++i) {
    if (TrafficWaypointController* car = trafficWaypointController.get()) {
      if (car->movementSpeed < movementSpeedTemp) car->movementSpeed += car->movementSpeed / 30;
    }
    co_await engine::WaitForSeconds{acceleration};
  }
  if (TrafficWaypointController* car = trafficWaypointController.get()) car->movementSpeed = movementSpeedTemp;
}
