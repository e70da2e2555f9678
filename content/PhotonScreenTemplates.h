#pragma once

namespace engine {
class ResourceStore;
}

namespace content {

// The room browser (screen 20), the lobby (21) and the room password popup (25).
void RegisterPhotonScreenTemplates(engine::ResourceStore& store);

}  // namespace content
