#pragma once
#include "platform/engine/Component.h"

namespace hud {

// On the camera the minimap follows.
class NavigationPlayerCamera final : public engine::Component {};

}  // namespace hud
