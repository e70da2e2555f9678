#pragma once
#include <vector>

#include "platform/engine/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace physics {

class Collider;
class Rigidbody;

struct ContactPoint {
  engine::Vector3 point{};
  // Points from the other collider towards this one.
  engine::Vector3 normal{};
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// A collision as one side sees it: everything names the other side.
struct Collision {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  // The other collider's body object, or its own object when it has no body.
  engine::GameObject* gameObject = nullptr;
  // The root of the other collider's hierarchy.
  engine::Transform* transform = nullptr;
  // May be empty: an exit, or a touch Bullet reported without points.
  std::vector<ContactPoint> contacts;
  // This side's velocity minus the other's, at the first contact.
  engine::Vector3 relativeVelocity{};
};

}  // namespace physics
