#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class btRigidBody;

namespace physics {

class PhysicsScene;
struct RigidbodyState;

// A body the physics step moves; the colliders on its object and below it form its shape.
// A dynamic body writes its pose back to its object after every step. Turned kinematic it
// stops, then follows its object's transform, moving others with the velocity of each move.
class Rigidbody : public engine::Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1;
  // Linear and angular drag: the share of the velocity lost per second, roughly.
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  // Whether a kinematic body's moves carry what it meets along with their velocity. Without,
  // it meets them as a wall standing where each move put it: they are pushed out of its way,
  // never thrown, and its velocity still reads as its moves' (a copy of a car that another
  // device drives, whose moves arrive late and in jumps).
  bool carriesOnContact = true;
  // Where the mass sits, in the object's own space. The object keeps its pose: a body whose
  // mass sits above its origin leans about that point, not about the origin. Non-finite reads
  // as the origin.
  engine::Vector3 centerOfMass{};

  engine::Vector3 velocity() const;
  engine::Vector3 angularVelocity() const;
  // Non-finite values are refused and logged.
  void SetVelocity(const engine::Vector3& value);
  void SetAngularVelocity(const engine::Vector3& value);
  void AddForce(const engine::Vector3& force);
  // The velocity of the body at a point in the world (its spin included).
  engine::Vector3 GetPointVelocity(const engine::Vector3& worldPoint) const;

  void OnEnable() override;
  void OnDisable() override;

  // The Bullet body, once the physics world has taken it in (after the first step or query).
  btRigidBody* bulletBody() const;

 private:
  friend class PhysicsScene;
  std::shared_ptr<PhysicsScene> scene_;
  std::unique_ptr<RigidbodyState> state_;
};

}  // namespace physics
