#pragma once
// Poses and materials of draws, from the poses of described objects.
#include "platform/engine/Transform.h"
#include "platform/render/Frame.h"

namespace shapes {

inline engine::Vector3 Mul(const engine::Vector3& a, const engine::Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// A point in an object's own space, in the world.
inline engine::Vector3 TransformPoint(const render::Pose& object, const engine::Vector3& local) {
  return object.position + object.rotation * Mul(object.scale, local);
}

// A pose in the object's space, its own scale times `scale`.
inline render::Pose PoseAt(const render::Pose& object, const engine::Vector3& local, const engine::Vector3& scale = {1, 1, 1}) {
  return {TransformPoint(object, local), object.rotation, Mul(object.scale, scale)};
}

inline render::MaterialValues Flat(engine::Color colour, bool unlit = false) {
  render::MaterialValues m;
  m.colour = colour;
  m.unlit = unlit;
  return m;
}

inline engine::Color Scaled(engine::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace shapes
