/*
 * Offers ray and ball queries over a world's physics scene. Both go through Prepare, which refuses
 * bad input, makes the direction a unit vector, caps the distance and syncs the scene before the
 * search. A world without a scene counts as a miss, and asking does not create one.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PoseMath.h"

namespace physics {
namespace {

// Rays longer than this reach past anything a scene holds.
constexpr float kFarthest = 1e6f;

bool Prepare(engine::World& world, const engine::Vector3& origin, const engine::Vector3& direction,
             float& maxDistance, engine::Vector3& unit, PhysicsScene*& scene) {
  if (!IsFinite(origin) || !IsFinite(direction) || !(maxDistance >= 0)) return false;
  const float length = direction.Magnitude();
  if (!(length > 0.0f) || !std::isfinite(length)) return false;
  // With a unit direction, distances along the ray are world lengths: (0, 0, 5) becomes (0, 0, 1).
  unit = direction * (1.0f / length);
  // An infinite distance is allowed in; the cap keeps the ray's end point finite.
  maxDistance = std::min(maxDistance, kFarthest);
  scene = PhysicsScene::Find(world);
  if (!scene) return false;
  scene->Sync();
  return true;
}

}  // namespace

void SyncTransforms(engine::World& world) {
  // True forces the sync even when this frame already had one.
  if (PhysicsScene* scene = PhysicsScene::Find(world)) scene->Sync(true);
}

// Multiplies axis by axis and ignores turns in between: scale (2, 2, 2) under a parent of (1, 3,
// 1) gives (2, 6, 2).
engine::Vector3 LossyScale(const engine::Transform& transform) {
  engine::Vector3 s{1, 1, 1};
  for (const engine::Transform* t = &transform; t; t = t->parent()) {
    s = {s.x * t->localScale.x, s.y * t->localScale.y, s.z * t->localScale.z};
  }
  return s;
}

bool Raycast(engine::World& world, const engine::Vector3& origin, const engine::Vector3& direction,
             float maxDistance, RaycastHit* hit, int layerMask, const engine::Transform* ignoreRoot) {
  engine::Vector3 unit;
  PhysicsScene* scene = nullptr;
  if (!Prepare(world, origin, direction, maxDistance, unit, scene)) return false;
  return scene->RayNoSync(origin, unit, maxDistance, hit, {layerMask, ignoreRoot});
}

bool SphereCast(engine::World& world, const engine::Vector3& origin, float radius, const engine::Vector3& direction,
                float maxDistance, RaycastHit* hit, int layerMask, const engine::Transform* ignoreRoot) {
  if (!(radius >= 0) || !std::isfinite(radius)) return false;
  engine::Vector3 unit;
  PhysicsScene* scene = nullptr;
  if (!Prepare(world, origin, direction, maxDistance, unit, scene)) return false;
  return scene->SphereNoSync(origin, radius, unit, maxDistance, hit, {layerMask, ignoreRoot});
}

}  // namespace physics
