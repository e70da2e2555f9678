#pragma once
#include "platform/engine/ResourceStore.h"

namespace content {

// The pause menu of the driving screens at "UI/GamePause".
void RegisterGamePauseTemplates(engine::ResourceStore& store);

}  // namespace content
