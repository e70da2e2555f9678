#pragma once
#include "platform/engine/ResourceStore.h"
#include "platform/engine/World.h"

class GarageManager;

namespace content {

// The garage's camera of the menu scene: the orbit on its pivot, the point it circles and the
// presets the screens ask for.
void AddGarageCamera(engine::World& world, GarageManager& garage);
// The free-camera screen at "UI/MenuCameraFree".
void RegisterGarageTemplates(engine::ResourceStore& store);

}  // namespace content
