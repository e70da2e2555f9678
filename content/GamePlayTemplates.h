#pragma once
#include "platform/engine/ResourceStore.h"

namespace content {

// The single-player driving screen at "UI/GamePlay": its touch controls, gear panel,
// readouts, buttons, mission panels, photo panels and first-level tutorial.
void RegisterGamePlayTemplates(engine::ResourceStore& store);

// The preference key of the driving tutorial's completion mark.
inline constexpr const char* kGamePlayTutorialSaveName = "GamePlayTutorialComplete";

}  // namespace content
