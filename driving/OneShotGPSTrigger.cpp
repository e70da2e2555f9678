/*
 * Entering the volume rebuilds the route line at once instead of waiting for the line's own timer.
 * Any tag containing "Player" counts, and a missing city, route or line is ignored.
 */
#include "driving/OneShotGPSTrigger.h"

#include <string>

#include "driving/PathLineCreator.h"
#include "modes/CityManager.h"
#include "platform/physics/Collider.h"

void OneShotGPSTrigger::OnTriggerEnter(physics::Collider& other) {
  if (other.gameObject().tag.find("Player") == std::string::npos) return;
  CityManager* city = CityManager::Instance.get();
  engine::GameObject* route = city ? city->GPSPrefabInScene.get() : nullptr;
  if (PathLineCreator* line = route ? route->GetComponent<PathLineCreator>() : nullptr) line->SearchTargetBestPath();
}
