#pragma once
#include "frame/VehicleData.h"

namespace engine {
class GameObject;
}

namespace content {

// What a car of the room matches carries beyond its model: the network view, the state stream
// and leave handling, the dressing and decal exchange, the name tag, the voice speaker.
void AddNetworkCarParts(engine::GameObject& root);

}  // namespace content
