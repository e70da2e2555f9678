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
  engine::Vector3 normal{};
  float distance = 0;
  Collider* collider = nullptr;
};

// The nearest collider that the ray meets within maxDistance, among the enabled solid
// colliders on the mask's layers; triggers never stop a ray. Colliders under ignoreRoot (a
// car's own body, for its wheels) are skipped. False for a zero or non-finite direction or
// origin, or a negative distance.
bool Raycast(engine::World& world, const engine::Vector3& origin, const engine::Vector3& direction,
             float maxDistance, RaycastHit* hit = nullptr, int layerMask = kAllLayers,
             const engine::Transform* ignoreRoot = nullptr);

// The same for a ball of the radius swept along the ray; the hit's distance is how far the
// ball's centre travelled. A negative or non-finite radius finds nothing.
bool SphereCast(engine::World& world, const engine::Vector3& origin, float radius, const engine::Vector3& direction,
                float maxDistance, RaycastHit* hit = nullptr, int layerMask = kAllLayers,
                const engine::Transform* ignoreRoot = nullptr);

// Queries see the poses as they stood at the frame's first query or the last physics step;
// this takes in poses that code changed since then.
void SyncTransforms(engine::World& world);

// The object's scale in the world: its own scale times that of every parent.
engine::Vector3 LossyScale(const engine::Transform& transform);

}  // namespace physics
