#pragma once
// The Bullet side of the physics layer; only platform/physics and platform/vehicle include it.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"

namespace engine {
class World;
}

namespace physics {

class ConfigurableJoint;
class Rigidbody;

btVector3 ToBt(const engine::Vector3& v);
btQuaternion ToBt(const engine::Quaternion& q);
engine::Vector3 FromBt(const btVector3& v);
engine::Quaternion FromBt(const btQuaternion& q);

struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  std::shared_ptr<void> keepAlive;  // what the shape points into (mesh arrays)
};

// Tag on every Bullet object of ours, so a hit finds its collider.
struct ObjectTag {
  Rigidbody* body = nullptr;      // set on a body's rigid body and on triggers riding on it
  Collider* collider = nullptr;   // set on a collider's own object
};

// One object's local pose, as it was when last looked at.
struct PoseLink {
  const engine::Transform* transform = nullptr;
  engine::Vector3 position{};
  engine::Quaternion rotation{};
  engine::Vector3 scale{};
};
// Deep enough for scenery; a deeper collider is simply checked in full each time.
constexpr int kMaxLinks = 6;

// A static collider placed and unchanged since: its shape inputs, its object's chain of local
// poses up to the root, and the bodies it was placed among. While all of them hold, a sync
// leaves it alone. Kept side by side for all colliders, so checking a city's scenery reads
// one array in order rather than each collider's state somewhere on the heap.
struct Settlement {
  bool settled = false;
  bool trigger = false;
  int linkCount = 0;
  std::uint64_t bodies = 0;
  engine::Vector3 center{};
  ShapeKey key;
  std::array<PoseLink, kMaxLinks> links{};
};

struct ColliderState {
  std::uint64_t id = 0;
  BuiltShape built;
  ShapeKey key;
  engine::Vector3 scale{};
  bool hasShape = false;
  ObjectTag tag;
  bool builtMoving = false;
  // Its own collision object: a static collider, or a trigger riding on a body.
  std::unique_ptr<btCollisionObject> object;
  bool objectInWorld = false;
  bool objectMoving = false;
  btTransform pose;
  bool posed = false;
  // The body whose compound holds it, and its child index there.
  Rigidbody* compoundOf = nullptr;
  // Its place in that compound is known while the local poses from it up to the body and its
  // centre hold, and nothing from the body up is scaled (else moving the body could skew it).
  int heldCount = -1;
  std::array<PoseLink, kMaxLinks> held{};
  engine::Vector3 heldCenter{};
  bool warnedPose = false;
  // The body found above it, while no body came or went and its ancestors are the same.
  Rigidbody* foundBody = nullptr;
  std::uint64_t foundBodies = 0;
  int foundCount = 0;
  std::array<const engine::Transform*, kMaxLinks> foundChain{};
};

struct RigidbodyState {
  ObjectTag tag;
  btTransform kinematicFrom;
  bool hasKinematicFrom = false;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // the shape of a body with no collider
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> children;
  std::vector<btTransform> childPoses;
  bool inWorld = false;
  bool kinematic = false;
  bool rebuild = true;
  float appliedMass = -1;
  // The mass centre Bullet's body frame stands on, in the object's space.
  engine::Vector3 appliedCenter{};
  float appliedDrag = -1, appliedAngularDrag = -1;
  bool appliedGravity = true;
  engine::Vector3 writtenPosition{};
  engine::Quaternion writtenRotation{};
  bool written = false;
  bool warnedPose = false;
  // Velocities before the last step: what a collision reports.
  btVector3 velocityBefore{0, 0, 0};
  btVector3 spinBefore{0, 0, 0};
  // A kinematic body that carries nothing stands still for the solver; its moves' velocity is
  // kept here and read back after the step.
  bool heldStill = false;
  btVector3 moveVelocity{0, 0, 0};
  btVector3 moveSpin{0, 0, 0};
};

struct JointState {
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  std::array<float, 12> key{};
  btRigidBody* a = nullptr;
  btRigidBody* b = nullptr;
};

struct QueryFilter {
  int layerMask = kAllLayers;
  const engine::Transform* ignoreRoot = nullptr;
};

// One Bullet world per engine World: each fixed step of the World is one Bullet step of the
// same length, on one thread, in a fixed order, so the same inputs give the same poses.
class PhysicsScene {
 public:
  explicit PhysicsScene(engine::World& world);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  // The World's physics, made on first use; it lives while something holds it.
  static std::shared_ptr<PhysicsScene> Acquire(engine::World& world);
  static PhysicsScene* Find(const engine::World& world);

  engine::World& world() const { return *world_; }
  btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }

  void Add(Collider& collider);
  // With notify the touches it ends send their exits.
  void Remove(Collider& collider, bool notify);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Add(ConfigurableJoint& joint);
  void Remove(ConfigurableJoint& joint);
  // Runs once per fixed step after every other step hook, with the step's length.
  int AddStepListener(std::function<void(float)> listener);
  void RemoveStepListener(int id);
  // Actions that push bodies (a car's suspension) run before the step rather than after it, so
  // the step's gravity meets their push and a body at rest ends the step with no speed.
  void AddPreStepAction(btActionInterface& action);
  void RemovePreStepAction(btActionInterface& action);
  const std::vector<btActionInterface*>& preStepActions() const { return preStepActions_; }

  // Brings Bullet up to date with the objects' poses and shapes before a query: once a frame
  // and after each step, or at once after colliders or bodies came or went; always when forced.
  void Sync(bool force = false);
  void Step(float dt);

  // Queries on the world as it stands, without a sync (inside a step).
  bool RayNoSync(const engine::Vector3& origin, const engine::Vector3& unitDirection, float maxDistance,
                 RaycastHit* hit, const QueryFilter& filter);
  bool SphereNoSync(const engine::Vector3& origin, float radius, const engine::Vector3& unitDirection,
                    float maxDistance, RaycastHit* hit, const QueryFilter& filter);

  // The collider a Bullet object stands for; child is a compound's child index or -1.
  Collider* ColliderOf(const btCollisionObject* object, int child) const;
  bool Accepts(const Collider& collider, const QueryFilter& filter) const;

 private:
  struct PairKey {
    std::uint64_t a = 0, b = 0;
    friend auto operator<=>(const PairKey&, const PairKey&) = default;
  };
  struct Touch {
    PairKey key;
    engine::Ref<Collider> a, b;
    bool trigger = false;
    std::vector<ContactPoint> contacts;  // as a sees them
  };

  void SyncAll(float dt, bool stepping, bool solidOnly);
  // True when the collider now stands still in the world and can settle.
  bool SyncCollider(Collider& c, float dt, bool stepping);
  void SyncBody(Rigidbody& b, float dt, bool stepping);
  void SyncJoint(ConfigurableJoint& j);
  void RebuildCompound(Rigidbody& b, const btTransform& bodyPose);
  void PlaceOwnObject(Collider& c, bool moving, bool stepping);
  void TakeOutOwnObject(Collider& c);
  void TakeOutOfCompound(Collider& c);
  bool Settled(size_t index) const;
  static bool HeldInPlace(const Collider& c, const engine::Transform& body);
  static void Hold(Collider& c, const engine::Transform& body);
  void Settle(size_t index);
  Rigidbody* AttachedBody(const Collider& c);
  void AddBodyToWorld(Rigidbody& b);
  void RemoveBodyFromWorld(Rigidbody& b);
  void WriteBack();
  void CollectTouches(std::vector<Touch>& now);
  void Deliver(std::vector<Touch>& now);
  static bool Has(const std::vector<Touch>& touches, const PairKey& key);
  void SendExit(const Touch& touch);
  void Send(const Touch& touch, int kind);
  engine::Vector3 VelocityBefore(const Rigidbody* body, const engine::Vector3& at) const;

  engine::World* world_;
  int hook_ = 0;
  std::uint64_t nextId_ = 1;
  // Counts bodies coming and going: a static collider may have gained or lost its body.
  std::uint64_t bodiesEpoch_ = 1;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  std::vector<Collider*> colliders_;
  std::vector<Settlement> settlements_;  // one per collider, in the same order
  std::vector<Rigidbody*> bodies_;
  std::vector<ConfigurableJoint*> joints_;
  std::vector<std::pair<int, std::function<void(float)>>> listeners_;
  int nextListener_ = 1;
  std::vector<btActionInterface*> preStepActions_;
  std::vector<Touch> touching_;  // sorted by key, without contacts
  std::vector<Touch> now_;
  bool stepping_ = false;
  bool dirty_ = true;
  std::uint64_t syncedFrame_ = 0;
  std::uint64_t steps_ = 0;
  std::uint64_t syncedStep_ = 0;
};

}  // namespace physics
