#pragma once
#include "platform/engine/Component.h"

namespace hud {

// On the player's car: the minimap centres on it and turns with it.
class NavigationPlayer final : public engine::Component {};

}  // namespace hud
