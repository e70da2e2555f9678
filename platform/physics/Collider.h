#pragma once
#include <array>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class btCollisionShape;

namespace physics {

class PhysicsScene;
class Rigidbody;
struct ColliderState;
struct BuiltShape;

// What a collider's shape depends on; a change rebuilds the shape.
struct ShapeKey {
  std::array<float, 10> values{};
  const void* data = nullptr;
  friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

// A shape on an object, in the physics world while it is enabled. Colliders under a Rigidbody
// form that body's shape and move with it; without one they are static. Triggers only report
// overlaps: they push nothing and stop no ray.
class Collider : public engine::Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger = false;

  // The nearest enabled Rigidbody on this object or above it, or null for a static collider.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The shape at this world scale; an empty one when there is nothing to collide with. Moving
  // shapes are built convex.
  virtual BuiltShape BuildShape(const engine::Vector3& scale, bool moving) const;
  virtual ShapeKey Key() const { return {}; }
  // The shape's centre in the object's own space.
  virtual engine::Vector3 Center() const { return {}; }

 private:
  friend class PhysicsScene;
  std::shared_ptr<PhysicsScene> scene_;
  std::unique_ptr<ColliderState> state_;
};

}  // namespace physics
