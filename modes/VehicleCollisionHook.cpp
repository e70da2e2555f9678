/*
 * Applies the game's crash rules to vehicle collisions and places the sparks. Install hands both
 * functions to the vehicle controller's settings; the enter function judges the crash and then
 * makes sparks, the stay function only makes sparks. A CityManager takes precedence over a
 * CityModeManager, and with neither present a collision ends nothing.
 */
#include "modes/VehicleCollisionHook.h"

#include <string_view>

#include "frame/VehicleExtra.h"
#include "frame/VehicleManager.h"
#include "modes/CityManager.h"
#include "modes/CityModeManager.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControllerSettings.h"

namespace {

// Matches part of the tag, so a longer tag containing the word counts too. A null object never
// matches, which makes it an obstacle in the NonObstacle tests.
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
  } else if (CityModeManager* missions = CityModeManager::Instance.get()) {
    // Before the first offer, and always in drift, there is no level to judge by.
    if (const auto& level = missions->currentSaveLevelDatas) {
      const ModeStoriesController::ModeMissions& mission = level->modeMissions;
      // Police are recognised by the tag on the object of collision.transform, obstacles by the
      // tag on collision.gameObject, so each tag has to sit on the right object.
      const engine::GameObject* root = collision.transform ? &collision.transform->gameObject() : nullptr;
      switch (mission.modeMissionList) {
        case ModeMissionList::PoliceTracking:
          if (TagContains(root, "Police") && mission.NotToCrash) missions->GameModeFinish(false);
          break;
        case ModeMissionList::RunForTheSpecifiedTime:
          // Touching the police fails this mission whatever NotToCrash says, unlike the case
          // above.
          if (TagContains(root, "Police")) missions->GameModeFinish(false);
          break;
        default:
          if (!TagContains(collision.gameObject, "NonObstacle") && mission.NotToCrash) missions->GameModeFinish(false);
          break;
      }
    }
  }
  // Reached whatever the rules decided, even when the game has just been ended.
  SparkStep(car, collision);
}

void VehicleCollisionHook::OnCollisionStay(vehicle::VehicleController& car, const physics::Collision& collision) {
  SparkStep(car, collision);
}

void VehicleCollisionHook::SparkStep(vehicle::VehicleController& car, const physics::Collision& collision) {
  // The first contact is read below, so there must be at least one. Further contacts add no sparks
  // of their own.
  if (collision.contacts.empty()) return;
  const VehicleManager* manager = car.gameObject().GetComponent<VehicleManager>();
  engine::GameObject* sparkle = manager ? manager->ContactSparkle.get() : nullptr;
  if (!sparkle) return;
  if (auto* effect = sparkle->GetComponent<VehicleContactSparkle>()) effect->Activated(collision.contacts.front().point);
}
