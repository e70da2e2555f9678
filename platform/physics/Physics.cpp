#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"

namespace physics {
namespace {

// Entry distance of the ray into the box [lo, hi], or nothing when it misses.
bool SlabEntry(const float origin[3], const float dir[3], const float lo[3], const float hi[3], float& entry) {
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    if (dir[i] == 0.0f) {
      if (origin[i] < lo[i] || origin[i] > hi[i]) return false;
      continue;
    }
    float t1 = (lo[i] - origin[i]) / dir[i];
    float t2 = (hi[i] - origin[i]) / dir[i];
    if (t1 > t2) std::swap(t1, t2);
    tNear = std::max(tNear, t1);
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  if (tFar < 0) return false;
  entry = std::max(tNear, 0.0f);  // a ray that starts inside meets the box at once
  return true;
}

}  // namespace

engine::Vector3 LossyScale(const engine::Transform& transform) {
  engine::Vector3 s{1, 1, 1};
  for (const engine::Transform* t = &transform; t; t = t->parent()) {
    s = {s.x * t->localScale.x, s.y * t->localScale.y, s.z * t->localScale.z};
  }
  return s;
}

bool Raycast(engine::World& world, const engine::Vector3& origin, const engine::Vector3& direction,
             float maxDistance, RaycastHit* hit, int layerMask, const engine::Transform* ignoreRoot) {
  const float length = direction.Magnitude();
  if (!(length > 0.0f) || !(maxDistance >= 0.0f)) return false;
  const float dir[3] = {direction.x / length, direction.y / length, direction.z / length};
  const float from[3] = {origin.x, origin.y, origin.z};

  bool found = false;
  RaycastHit best;
  best.distance = maxDistance;
  for (BoxCollider* box : world.FindObjectsOfType<BoxCollider>()) {
    if (!box->isActiveAndEnabled() || box->isTrigger) continue;
    engine::GameObject& object = box->gameObject();
    if (((1 << object.layer) & layerMask) == 0) continue;
    if (ignoreRoot && object.transform().IsChildOf(*ignoreRoot)) continue;
    const engine::Vector3 c = object.transform().TransformPoint(box->center);
    const engine::Vector3 s = LossyScale(object.transform());
    const float half[3] = {std::fabs(box->size.x * s.x) / 2, std::fabs(box->size.y * s.y) / 2,
                           std::fabs(box->size.z * s.z) / 2};
    const float lo[3] = {c.x - half[0], c.y - half[1], c.z - half[2]};
    const float hi[3] = {c.x + half[0], c.y + half[1], c.z + half[2]};
    float entry = 0;
    if (!SlabEntry(from, dir, lo, hi, entry) || entry > best.distance) continue;
    if (found && entry == best.distance) continue;  // the first of equals stays
    found = true;
    best.distance = entry;
    best.collider = box;
    best.point = {from[0] + dir[0] * entry, from[1] + dir[1] * entry, from[2] + dir[2] * entry};
  }
  if (found && hit) *hit = best;
  return found;
}

}  // namespace physics
