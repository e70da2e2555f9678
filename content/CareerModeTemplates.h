#pragma once
#include "modes/ParkLevelController.h"
#include "platform/engine/ResourceStore.h"

namespace content {

// The career holder's editor record: three categories (career, drift, free drive), ten
// levels a season, the first career levels with their parked cars and one start each for
// drift and free drive.
ParkLevelController::ParkSystem DefaultParkSystem();

// The career holder at its manager path, and the mode and season screens at "UI/SelectMode"
// and "UI/SelectCareerMode".
void RegisterCareerModeTemplates(engine::ResourceStore& store);

}  // namespace content
