/*
 * Reacts when a player-tagged collider enters the border volume. In normal play it restarts the
 * level through CityManager; in a test drive it moves the existing car to the first free-mode
 * start, so the drive goes on without a new set-up.
 */
#include "modes/CityBorderTrigger.h"

#include <string>

#include "frame/VehicleDatasetManager.h"
#include "modes/CityManager.h"
#include "modes/ParkLevelController.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void CityBorderTrigger::OnTriggerEnter(physics::Collider& other) {
  // Matches any tag that contains "Player", not just the exact word.
  if (other.gameObject().tag.find("Player") == std::string::npos) return;
  CityManager* city = CityManager::Instance.get();
  if (!city) return;
  const VehicleDatasetManager* vehicles = VehicleDatasetManager::Instance.get();
  if (!vehicles || !vehicles->TestVehicleDriveActive) {
    city->RestartGame();
    return;
  }
  const ParkLevelController* career = ParkLevelController::Instance.get();
  engine::GameObject* car = city->currentVehicleData.VehiclePrefab.get();
  if (!career || !car) return;
  const auto& categories = career->parkSystem.gameModeCategory;
  const size_t free = static_cast<size_t>(ParkLevelController::GameModeList::FREE);
  // The category index and its level list are both checked before front() is called, which must
  // not run on an empty list.
  if (free >= categories.size() || categories[free].modeRule.saveLevelDatas.empty()) return;
  // A body moves with its object only while kinematic.
  auto* body = car->GetComponent<physics::Rigidbody>();
  const bool wasKinematic = body && body->isKinematic;
  if (body) body->isKinematic = true;
  car->transform().SetPosition(categories[free].modeRule.saveLevelDatas.front().StartPosition);
  // Restores the earlier state instead of plain false, so a car that was frozen stays frozen.
  if (body) body->isKinematic = wasKinematic;
}
