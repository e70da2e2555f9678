/*
 * Creates an object in the world that carries the AdjustManager component.
 */
#include "content/AttributionObjects.h"

#include "services/AdjustManager.h"

namespace content {

void AddAdjustManager(engine::World& world) { world.CreateObject("AdjustManager").AddComponent<AdjustManager>(); }

}  // namespace content
