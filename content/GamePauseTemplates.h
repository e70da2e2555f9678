#pragma once
#include "platform/engine/ResourceStore.h"

namespace content {

// The pause menus of the driving screens at "UI/GamePause" and of a match at "UI/UIPhotonGamePause".
void RegisterGamePauseTemplates(engine::ResourceStore& store);

}  // namespace content
