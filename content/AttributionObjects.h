#pragma once
#include "platform/engine/World.h"

namespace content {

// The scene's attribution sender. Every scene builder whose screens send attribution events
// calls it once.
void AddAdjustManager(engine::World& world);

}  // namespace content
