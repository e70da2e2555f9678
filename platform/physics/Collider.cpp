/*
 * Builds the Bullet shapes of the box, sphere, capsule and mesh colliders and ties a collider to
 * its world's PhysicsScene. Enabling acquires the shared scene and joins it; disabling leaves it
 * but keeps the pointer for next time. Key() and BuildShape() form a pair: the scene builds a
 * shape again when the key or the world scale changes, so a field that BuildShape reads has to be
 * in the key as well.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace physics {

Collider::Collider() : state_(std::make_unique<ColliderState>()) {}

Collider::~Collider() {
  // False keeps exit callbacks back: the derived part of this collider is already destroyed here.
  if (scene_) scene_->Remove(*this, false);
  state_.reset();
}

Rigidbody* Collider::attachedRigidbody() const {
  for (const engine::Transform* t = &transform(); t; t = t->parent()) {
    if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>(); body && body->isActiveAndEnabled()) return body;
  }
  return nullptr;
}

void Collider::OnEnable() {
  if (!scene_) scene_ = PhysicsScene::Acquire(world());
  scene_->Add(*this);
}

void Collider::OnDisable() {
  if (scene_) scene_->Remove(*this, true);
}

BuiltShape Collider::BuildShape(const engine::Vector3&, bool) const { return {}; }

namespace {

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

BuiltShape BoxCollider::BuildShape(const engine::Vector3& s, bool) const {
  const btVector3 half(std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2, std::fabs(size.z * s.z) / 2);
  if (!half.fuzzyZero() && !(half.x() >= 0)) return {};
  auto box = std::make_unique<btBoxShape>(half);
  // A thin box keeps its own thickness rather than Bullet's default margin.
  box->setMargin(std::min(0.04f, 0.25f * std::min({half.x(), half.y(), half.z()})));
  return {std::move(box), nullptr};
}

ShapeKey BoxCollider::Key() const { return {{1, size.x, size.y, size.z}, nullptr}; }

BuiltShape SphereCollider::BuildShape(const engine::Vector3& s, bool) const {
  // A ball cannot be stretched, so the largest scale counts: radius 0.5 at scale (1, -3, 2) gives
  // 1.5.
  const float r = std::fabs(radius) * std::max(MaxAbs(s.x, s.y), std::fabs(s.z));
  if (!std::isfinite(r)) return {};
  return {std::make_unique<btSphereShape>(r), nullptr};
}

ShapeKey SphereCollider::Key() const { return {{2, radius}, nullptr}; }

BuiltShape CapsuleCollider::BuildShape(const engine::Vector3& s, bool) const {
  const int axis = std::clamp(direction, 0, 2);
  const float along = axis == 0 ? std::fabs(s.x) : axis == 1 ? std::fabs(s.y) : std::fabs(s.z);
  const float across = axis == 0 ? MaxAbs(s.y, s.z) : axis == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y);
  const float r = std::fabs(radius) * across;
  // Bullet wants the length between the cap centres, so both caps come off: height 2 with radius
  // 0.5 leaves 1. A capsule shorter than its two caps gets 0 and acts as a ball.
  const float middle = std::max(0.0f, std::fabs(height) * along - 2 * r);
  if (!std::isfinite(r) || !std::isfinite(middle)) return {};
  std::unique_ptr<btCollisionShape> shape;
  if (axis == 0) {
    shape = std::make_unique<btCapsuleShapeX>(r, middle);
  } else if (axis == 1) {
    shape = std::make_unique<btCapsuleShape>(r, middle);
  } else {
    shape = std::make_unique<btCapsuleShapeZ>(r, middle);
  }
  return {std::move(shape), nullptr};
}

ShapeKey CapsuleCollider::Key() const { return {{3, radius, height, static_cast<float>(direction)}, nullptr}; }

namespace {

// Bullet's array points into these vectors without copying them, so they must outlive the shape
// and not grow once `array` is made. BuildShape returns this struct along with the shape for that
// reason.
struct TriangleData {
  std::vector<btVector3> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

}  // namespace

BuiltShape MeshCollider::BuildShape(const engine::Vector3& s, bool moving) const {
  if (!mesh || mesh->vertices.empty()) return {};
  const int count = static_cast<int>(mesh->vertices.size());
  auto data = std::make_shared<TriangleData>();
  for (const engine::Vector3& v : mesh->vertices) data->vertices.emplace_back(v.x * s.x, v.y * s.y, v.z * s.z);
  const auto& t = mesh->triangles;
  // An incomplete last triangle is dropped (7 indices give two triangles), and one that names a
  // missing vertex is skipped.
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    if (t[i] < 0 || t[i] >= count || t[i + 1] < 0 || t[i + 1] >= count || t[i + 2] < 0 || t[i + 2] >= count) continue;
    data->indices.insert(data->indices.end(), {t[i], t[i + 1], t[i + 2]});
  }
  if (moving) {
    auto hull = std::make_unique<btConvexHullShape>();
    // False puts off the bounds, which are worked out once after the loop.
    for (const btVector3& v : data->vertices) hull->addPoint(v, false);
    hull->recalcLocalAabb();
    return {std::move(hull), nullptr};
  }
  if (data->indices.empty()) return {};
  data->array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(data->indices.size() / 3), data->indices.data(), static_cast<int>(3 * sizeof(int)), count,
      data->vertices[0].m_floats, static_cast<int>(sizeof(btVector3)));
  auto shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
  return {std::move(shape), data};
}

ShapeKey MeshCollider::Key() const { return {{4}, mesh.get()}; }

}  // namespace physics
