#pragma once
// Poses and materials of draws taken from scene objects.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/paint/Material.h"
#include "platform/paint/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Frame.h"

namespace shapes {

// The object's first box that is no trigger; found without a list, since every frame asks.
inline const physics::BoxCollider* SolidBoxOf(const engine::GameObject& o) {
  for (const auto& c : o.Components()) {
    const auto* box = dynamic_cast<const physics::BoxCollider*>(c.get());
    if (box && !box->isTrigger) return box;
  }
  return nullptr;
}

inline engine::Vector3 Mul(const engine::Vector3& a, const engine::Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

inline render::Pose PoseOf(const engine::Transform& t) { return {t.position(), t.rotation(), t.lossyScale()}; }

// A pose in the object's space, its own scale times `scale`.
inline render::Pose PoseAt(const engine::Transform& t, const engine::Vector3& local, const engine::Vector3& scale = {1, 1, 1}) {
  return {t.TransformPoint(local), t.rotation(), Mul(t.lossyScale(), scale)};
}

// The unit box scaled to a box collider.
inline render::Pose PoseOfBox(const engine::Transform& t, const physics::BoxCollider& box) {
  return PoseAt(t, box.center, box.size);
}

inline render::MaterialValues Flat(engine::Color colour, bool unlit = false) {
  render::MaterialValues m;
  m.colour = colour;
  m.unlit = unlit;
  return m;
}

// The colour a plain material shows: its "_Color", or `fallback` when it has none.
inline engine::Color ColourOf(const paint::Material* material, engine::Color fallback) {
  if (!material || !material->HasProperty("_Color")) return fallback;
  return material->GetColor("_Color");
}

inline engine::Color ColourOf(const paint::MeshRenderer* renderer, int slot, engine::Color fallback) {
  if (!renderer) return fallback;
  return ColourOf(renderer->GetSharedMaterial(slot).get(), fallback);
}

inline engine::Color Scaled(engine::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace shapes
