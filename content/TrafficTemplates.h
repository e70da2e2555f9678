#pragma once
#include <string>
#include <vector>

#include "content/CityBuilder.h"
#include "platform/engine/ResourceStore.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

// The folder of the traffic car templates and their names, buses first: a bus slot may take
// any of the names at positions 2 to 7 instead.
inline constexpr const char* kTrafficCarsFolder = "TrafficCars";
const std::vector<std::string>& TrafficCarNames();

// Every traffic car template: a kinematic body with its box on a direct child, the braking
// volume ahead of it, and four wheels.
void RegisterTrafficTemplates(engine::ResourceStore& store);

// A city's traffic: the spawner that follows the player's car over the city's paths, and the
// cycle on each of its traffic lights (every other one starting on green). The spawner object
// is returned.
engine::GameObject& AddCityTraffic(engine::World& world, const City& city);

}  // namespace content
