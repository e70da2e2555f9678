#pragma once
#include "modes/ParkLevelController.h"
#include "platform/engine/Math.h"
#include "platform/engine/ResourceStore.h"

namespace content {

// The tag of the parked cars of the career levels: no "NonObstacle" in it, so a hit counts.
inline constexpr const char* kObstacleCarTag = "ObstacleCar";

// The footprint and height of a parked car of that name, standing on the ground at its pose.
engine::Vector3 ObstacleCarSize(ParkLevelController::ObstacleNames name);

// The parked-car templates "AICars/<name>", one per obstacle name: static bodies (solid box
// colliders without a rigid body) standing on the ground at their root.
void RegisterObstacleCarTemplates(engine::ResourceStore& store);

}  // namespace content
