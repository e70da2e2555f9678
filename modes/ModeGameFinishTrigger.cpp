/*
 * Ends a running traffic-rules mission as failed when something whose tag contains "Player"
 * enters; outside such a mission the entry has no effect.
 */
#include "modes/ModeGameFinishTrigger.h"

#include <string>

#include "modes/CityModeManager.h"
#include "platform/physics/Collider.h"

void ModeGameFinishTrigger::OnTriggerEnter(physics::Collider& other) {
  if (other.gameObject().tag.find("Player") == std::string::npos) return;
  CityModeManager* manager = CityModeManager::Instance.get();
  if (!manager || !manager->TempTrafficRules || !manager->GameModeStartActive) return;
  manager->GameModeFinish(false);
}
