#pragma once
#include "platform/engine/ResourceStore.h"
#include "platform/engine/World.h"

namespace content {

// The pedestrians' cries, under "Sound/People/".
void RegisterParkingCityTemplates(engine::ResourceStore& store);

// A cry-and-vanish trigger on each pedestrian figure under `people` (the city's pedestrians).
void AddPedestrians(engine::World& world, engine::GameObject& people);

// Scene 1: the parking city's scenery with its manager, the pedestrians' and border triggers.
void BuildParkingCityScene(engine::World& world);

}  // namespace content
