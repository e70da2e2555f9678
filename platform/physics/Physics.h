#pragma once
#include "platform/engine/Math.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace physics {

class Collider;

constexpr int kAllLayers = ~0;

struct RaycastHit {
  engine::Vector3 point{};
  float distance = 0;
  Collider* collider = nullptr;
};

// The nearest box collider that the ray meets within maxDistance, among the active, enabled,
// non-trigger boxes on the mask's layers. Colliders under ignoreRoot (a car's own body, for
// its wheels) are skipped. False for a zero direction or a negative distance.
bool Raycast(engine::World& world, const engine::Vector3& origin, const engine::Vector3& direction,
             float maxDistance, RaycastHit* hit = nullptr, int layerMask = kAllLayers,
             const engine::Transform* ignoreRoot = nullptr);

// The object's scale in the world: its own scale times that of every parent.
engine::Vector3 LossyScale(const engine::Transform& transform);

}  // namespace physics
