#include "modes/VehicleCollisionHook.h"

#include <string_view>

#include "driving/ContactSparkle.h"
#include "frame/VehicleManager.h"
#include "modes/CityManager.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControllerSettings.h"

namespace {

bool TagContains(const engine::GameObject* object, std::string_view text) {
  return object && object->tag.find(text) != std::string::npos;
}

}  // namespace

void VehicleCollisionHook::Install() {
  vehicle::VehicleControllerSettings::SetCollisionHandlers(&VehicleCollisionHook::OnCollisionEnter,
                                                           &VehicleCollisionHook::OnCollisionStay);
}

void VehicleCollisionHook::OnCollisionEnter(vehicle::VehicleController& car, const physics::Collision& collision) {
  if (CityManager* city = CityManager::Instance.get()) {
    if (!TagContains(collision.gameObject, "NonObstacle") && !city->ImmortalActive) city->GameFinish(false);
  }
  SparkStep(car, collision);
}

void VehicleCollisionHook::OnCollisionStay(vehicle::VehicleController& car, const physics::Collision& collision) {
  SparkStep(car, collision);
}

void VehicleCollisionHook::SparkStep(vehicle::VehicleController& car, const physics::Collision& collision) {
  if (collision.contacts.empty()) return;
  const VehicleManager* manager = car.gameObject().GetComponent<VehicleManager>();
  engine::GameObject* sparkle = manager ? manager->ContactSparkle.get() : nullptr;
  if (!sparkle) return;
  if (ContactSparkle* effect = sparkle->GetComponent<ContactSparkle>()) effect->Activated(collision.contacts.front().point);
}
