#pragma once
#include <array>

#include "content/CityBuilder.h"

namespace engine {
class World;
}

namespace content {

// The mission city's own objects on a built city: the manager on the spawn pose (its finish
// marker), one start spot per story in the order of the stories (each under a parent of its
// own, which drift switches off), the waiting taxi passenger beside the Taxi spot, the
// no-entry zones (the marked cells and every red lamp), the indicator checkpoints, the
// pedestrians' triggers (a touched one cries and vanishes, and judges nothing), the route
// object's template and the traffic.
void BuildModeCity(engine::World& world, const City& city,
                   const std::array<engine::Ref<engine::GameObject>, 4>& storySpots, engine::GameObject* taxiPlace);
// The same on a city whose start spots stand in story order, the passenger beside the Taxi spot.
void BuildModeCity(engine::World& world, const City& city);

// Scene 5.
void BuildModeCityScene(engine::World& world);

}  // namespace content
