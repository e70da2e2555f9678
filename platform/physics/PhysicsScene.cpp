/*
 * Runs one Bullet world for an engine world and carries state both ways. A fixed step takes
 * colliders, bodies and joints into Bullet, runs the pre-step actions, simulates once, writes
 * dynamic bodies back to their transforms, calls the step listeners and then delivers touch
 * callbacks. Between steps, queries go through Sync(), which refreshes poses once per frame or
 * step unless something was added, removed or forced. Components are held by raw pointer, so each
 * must be removed before it is destroyed.
 */
#include "platform/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PoseMath.h"
#include "platform/physics/Rigidbody.h"

namespace physics {

btVector3 ToBt(const engine::Vector3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(const engine::Quaternion& q) {
  const engine::Quaternion u = Usable(q);
  return {u.x, u.y, u.z, u.w};
}
engine::Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
engine::Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

namespace {

// Bodies and what rides on them collide with everything; static colliders only with those.
constexpr int kMovingGroup = 1;
constexpr int kStaticGroup = 2;

enum EventKind { kEnter = 0, kStay = 1, kExit = 2 };

// The registry holds scenes weakly: the components' shared pointers keep a scene alive, and it
// goes when the last of them lets go.
struct SceneEntry {
  const engine::World* world;
  std::weak_ptr<PhysicsScene> scene;
};

std::vector<SceneEntry>& Scenes() {
  static std::vector<SceneEntry> scenes;
  return scenes;
}

const ObjectTag* TagOf(const btCollisionObject* o) {
  return o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
}

// Pairs of one body (its compound and the triggers riding on it) never meet.
class PairFilter final : public btOverlapFilterCallback {
 public:
  // This callback replaces Bullet's own group and mask test, so that test is repeated here: each
  // side must accept the other.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
      return false;
    }
    const ObjectTag* a = TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ObjectTag* b = TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return !(a && b && a->body && a->body == b->body);
  }
};

btTransform Pose(const engine::Vector3& p, const engine::Quaternion& r) { return btTransform(ToBt(r), ToBt(p)); }

// Exact, with no tolerance, so a slow drift made of tiny moves still gets through.
bool SamePose(const btTransform& a, const btTransform& b) { return a == b; }

// A collider's world pose: its object's pose moved to the shape's centre.
bool ColliderPose(const Collider& c, engine::Vector3 center, btTransform& out) {
  const engine::Transform& t = c.transform();
  const engine::Vector3 p = t.TransformPoint(center);
  const engine::Quaternion r = t.rotation();
  // On failure `out` stays untouched, and the caller decides which pose to keep.
  if (!IsFinite(p) || !IsFinite(r)) return false;
  out = Pose(p, r);
  return true;
}

// The shift from a body's object frame to its Bullet frame, which sits on the mass centre.
engine::Vector3 MassCenter(const Rigidbody& b) { return IsFinite(b.centerOfMass) ? b.centerOfMass : engine::Vector3{}; }
// An unturned body at height 2 with its mass centre at (0, -0.5, 0) gets its Bullet frame at
// height 1.5; WriteBack applies the inverse to come back to 2.
btTransform Shift(const engine::Vector3& center) { return btTransform(btQuaternion::getIdentity(), ToBt(center)); }

// The flag lives in the caller's state, so each body or collider warns once rather than on every
// step.
void WarnPose(bool& warned, const engine::GameObject& object) {
  if (warned) return;
  warned = true;
  std::string line = "Physics -> non-finite pose refused: ";
  line.append(object.name);
  engine::Log::Warning(line);
}

}  // namespace

PhysicsScene::PhysicsScene(engine::World& world) : world_(&world) {
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  // A moving bound reaches half its size ahead in the direction it moves, so a car driving
  // on stays inside it for a few steps rather than being reinserted and paired on every one.
  broadphase_->setVelocityPrediction(0.5f);
  filter_ = std::make_unique<PairFilter>();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  // The dynamics world keeps plain pointers to the parts made above, so they have to outlive it.
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        configuration_.get());
  dynamics_->setGravity(btVector3(0, -9.81f, 0));
  hook_ = world.AddFixedStepHook([this](float dt) { Step(dt); });
}

PhysicsScene::~PhysicsScene() {
  // The hook captured a raw pointer to this scene, so it goes before anything is taken apart.
  world_->RemoveHook(hook_);
  // Whatever is still in the Bullet world belongs to components that outlive us only on paper.
  for (int i = dynamics_->getNumConstraints() - 1; i >= 0; --i)
    dynamics_->removeConstraint(dynamics_->getConstraint(i));
  // Counting down from the end means a removal cannot shift an unvisited object past the loop.
  for (int i = dynamics_->getNumCollisionObjects() - 1; i >= 0; --i) {
    dynamics_->removeCollisionObject(dynamics_->getCollisionObjectArray()[i]);
  }
  auto& scenes = Scenes();
  std::erase_if(scenes, [this](const SceneEntry& e) { return e.world == world_; });
}

std::shared_ptr<PhysicsScene> PhysicsScene::Acquire(engine::World& world) {
  auto& scenes = Scenes();
  for (auto& e : scenes) {
    if (e.world != &world) continue;
    if (auto live = e.scene.lock()) return live;
  }
  // Reached when there is no entry or its scene has expired; dropping the old entry keeps one per
  // world.
  std::erase_if(scenes, [&](const SceneEntry& e) { return e.world == &world; });
  auto scene = std::make_shared<PhysicsScene>(world);
  scenes.push_back({&world, scene});
  return scene;
}

PhysicsScene* PhysicsScene::Find(const engine::World& world) {
  for (auto& e : Scenes()) {
    if (e.world == &world) {
      // The lock ends with this statement, so the returned pointer holds just as long as some
      // component keeps the scene alive.
      if (auto live = e.scene.lock()) return live.get();
    }
  }
  return nullptr;
}

void PhysicsScene::Add(Collider& c) {
  if (std::find(colliders_.begin(), colliders_.end(), &c) != colliders_.end()) return;
  // An id is given on the first add and kept through later disabling, so the collider's pair keys
  // and their order stay the same.
  if (c.state_->id == 0) c.state_->id = nextId_++;
  colliders_.push_back(&c);
  // settlements_ runs parallel to colliders_: the same index means the same collider, so both
  // lists must grow and shrink together.
  settlements_.emplace_back();
  dirty_ = true;
}

void PhysicsScene::Remove(Collider& c, bool notify) {
  auto it = std::find(colliders_.begin(), colliders_.end(), &c);
  if (it == colliders_.end()) return;
  settlements_.erase(settlements_.begin() + (it - colliders_.begin()));
  colliders_.erase(it);
  dirty_ = true;
  // The shape sits either in an object of the collider's own (static or trigger) or in a body's
  // compound. Both places are cleared, or Bullet would keep pointing at a shape that goes with the
  // collider.
  TakeOutOwnObject(c);
  TakeOutOfCompound(c);
  // Its touches end now: the other side hears the exit while this collider still exists.
  std::vector<Touch> ended;
  for (auto t = touching_.begin(); t != touching_.end();) {
    if (t->a == &c || t->b == &c) {
      ended.push_back(*t);
      t = touching_.erase(t);
    } else {
      ++t;
    }
  }
  if (notify) {
    // Sent from a local list, because a callback may disable another collider and come back into
    // Remove, which edits touching_ again.
    for (const Touch& t : ended) SendExit(t);
  }
}

void PhysicsScene::Add(Rigidbody& b) {
  if (std::find(bodies_.begin(), bodies_.end(), &b) != bodies_.end()) return;
  bodies_.push_back(&b);
  dirty_ = true;
  // A new epoch voids what AttachedBody and Settle remembered: colliders may now belong to another
  // body.
  ++bodiesEpoch_;
  b.state_->rebuild = true;
  b.state_->written = false;
  // The new body may sit between a collider and the body that held it so far, so every compound in
  // use is laid out afresh.
  for (Collider* c : colliders_) {
    if (c->state_->compoundOf) c->state_->compoundOf->state_->rebuild = true;
  }
}

void PhysicsScene::Remove(Rigidbody& b) {
  auto it = std::find(bodies_.begin(), bodies_.end(), &b);
  if (it == bodies_.end()) return;
  bodies_.erase(it);
  dirty_ = true;
  ++bodiesEpoch_;
  // A constraint refers to the Bullet bodies themselves, so it must leave before this one does.
  // The joint stays registered, and SyncJoint makes a new constraint when it next can.
  for (ConfigurableJoint* j : joints_) {
    if (j->state_->constraint && (j->state_->a == b.state_->body.get() || j->state_->b == b.state_->body.get())) {
      dynamics_->removeConstraint(j->state_->constraint.get());
      j->state_->constraint.reset();
    }
  }
  RemoveBodyFromWorld(b);
  // Colliders let go of the body here; the next sync finds them another one further up or makes
  // them static.
  for (Collider* c : colliders_) {
    if (c->state_->compoundOf == &b) c->state_->compoundOf = nullptr;
    if (c->state_->tag.body == &b) {
      TakeOutOwnObject(*c);
      c->state_->tag.body = nullptr;
    }
  }
  b.state_->children.clear();
  b.state_->childPoses.clear();
  b.state_->rebuild = true;
}

void PhysicsScene::Add(ConfigurableJoint& j) {
  if (std::find(joints_.begin(), joints_.end(), &j) == joints_.end()) joints_.push_back(&j);
}

void PhysicsScene::Remove(ConfigurableJoint& j) {
  std::erase(joints_, &j);
  if (j.state_->constraint) {
    dynamics_->removeConstraint(j.state_->constraint.get());
    j.state_->constraint.reset();
  }
}

// Listeners run in the order they were added. The returned id is the handle that
// RemoveStepListener takes.
int PhysicsScene::AddStepListener(std::function<void(float)> listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void PhysicsScene::RemoveStepListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// The action is not owned: its owner must remove it before destroying it.
void PhysicsScene::AddPreStepAction(btActionInterface& action) { preStepActions_.push_back(&action); }

void PhysicsScene::RemovePreStepAction(btActionInterface& action) { std::erase(preStepActions_, &action); }

void PhysicsScene::Sync(bool force) {
  // A query made from a pre-step action uses the poses that SyncAll has just taken in; syncing
  // again would change the world in the middle of a step.
  if (stepping_) return;
  const std::uint64_t frame = world_->time().frameCount;
  // The first query of frame 7 syncs and the next ones in that frame cost nothing. If a fixed step
  // then runs, steps_ differs and the following query syncs once more.
  if (!force && !dirty_ && frame == syncedFrame_ && steps_ == syncedStep_) return;
  // Every query skips triggers, so a query's sync leaves them to the next step.
  SyncAll(0, false, !force);
  // Cleared although triggers were left out: Step() runs its own full sync without asking this
  // flag.
  dirty_ = false;
  syncedFrame_ = frame;
  syncedStep_ = steps_;
}

void PhysicsScene::SyncAll(float dt, bool stepping, bool solidOnly) {
  // Bodies first, so colliders find them taken in; then the compounds they make.
  for (Rigidbody* b : bodies_) {
    if (!b->state_->body) {
      auto& s = *b->state_;
      s.compound = std::make_unique<btCompoundShape>(true);
      // A Bullet body needs some shape. This small ball fills in while the body has no colliders,
      // and AddBodyToWorld keeps it from meeting anything.
      s.placeholder = std::make_unique<btSphereShape>(0.05f);
      // Mass 1 is just a start; SyncBody sets the real mass before the body enters the world.
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, s.placeholder.get());
      s.body = std::make_unique<btRigidBody>(info);
      s.tag.body = b;
      s.body->setUserPointer(&s.tag);
      // Bodies do not fall asleep, so a velocity or force written from outside acts without waking
      // them first.
      s.body->setActivationState(DISABLE_DEACTIVATION);
    }
  }
  // A city holds hundreds of colliders that never move, each checked in a few memory reads
  // spread over the heap: fetch the next ones' while this one is checked.
  constexpr size_t kAhead = 4;
  const size_t count = colliders_.size();
  for (size_t i = 0; i < count; ++i) {
    // While collider 10 is checked, collider 18 itself is fetched, and for number 14 its
    // transform. The settlement already knows that transform's address, so the collider need not
    // be read to find it.
    if (i + 2 * kAhead < count) __builtin_prefetch(colliders_[i + 2 * kAhead]);
    if (i + kAhead < count && settlements_[i + kAhead].settled) {
      __builtin_prefetch(&settlements_[i + kAhead].links[0].transform->localPosition);
    }
    Collider& c = *colliders_[i];
    if (solidOnly && c.isTrigger) continue;
    // Most of a city never moves: a static collider whose inputs all hold is where it was.
    if (Settled(i)) continue;
    // Forgotten before the sync, so a collider that turns out moving, empty or too deep to record
    // leaves no stale record behind.
    settlements_[i].settled = false;
    if (SyncCollider(c, dt, stepping)) Settle(i);
  }
  // Bodies act on the compoundOf links and rebuild flags that the collider pass just set. Joints
  // come last, as they need their bodies in the world at the new poses.
  for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i], dt, stepping);
  for (ConfigurableJoint* j : joints_) SyncJoint(*j);
}

// Leaves the Bullet world but keeps the object itself, which PlaceOwnObject can add again.
void PhysicsScene::TakeOutOwnObject(Collider& c) {
  ColliderState& s = *c.state_;
  if (s.object && s.objectInWorld) dynamics_->removeCollisionObject(s.object.get());
  s.objectInWorld = false;
}

void PhysicsScene::TakeOutOfCompound(Collider& c) {
  ColliderState& s = *c.state_;
  if (!s.compoundOf) return;
  // The compound must not keep pointing at a shape that is about to go: empty it now, the
  // next sync builds it again.
  Rigidbody& body = *s.compoundOf;
  RigidbodyState& bs = *body.state_;
  // A collider may have claimed the body without a rebuild having followed yet. Then the compound
  // does not hold its shape, and dropping the link is enough.
  if (std::find(bs.children.begin(), bs.children.end(), &c) != bs.children.end()) {
    RemoveBodyFromWorld(body);
    while (bs.compound->getNumChildShapes() > 0)
      bs.compound->removeChildShapeByIndex(bs.compound->getNumChildShapes() - 1);
    bs.children.clear();
    bs.childPoses.clear();
    // Until the rebuild the body falls back on the placeholder, so it is not left with an emptied
    // compound.
    bs.body->setCollisionShape(bs.placeholder.get());
  }
  bs.rebuild = true;
  s.compoundOf = nullptr;
}

namespace {

// Bitwise, so an unchanged NaN reads as unchanged and the test stays a plain compare.
template <class T>
bool SameBits(const T& a, const T& b) {
  // Going from 0 to -0 counts as a change too, which costs no more than an extra sync.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool Unscaled(const engine::Vector3& s) { return s.x == 1 && s.y == 1 && s.z == 1; }

}  // namespace

// Whether a compound child still sits where it was last placed in its body.
bool PhysicsScene::HeldInPlace(const Collider& c, const engine::Transform& body) {
  const ColliderState& s = *c.state_;
  // -1 means no record. 0 is a real one: the collider sits on the body's own object, with no links
  // between.
  if (s.heldCount < 0) return false;
  const engine::Transform* t = &c.transform();
  for (int i = 0; i < s.heldCount; ++i) {
    const PoseLink& link = s.held[static_cast<size_t>(i)];
    if (t != link.transform || !SameBits(t->localPosition, link.position) ||
        !SameBits(t->localRotation, link.rotation) || !SameBits(t->localScale, link.scale)) {
      return false;
    }
    t = t->parent();
  }
  // After the recorded links the chain has to arrive at the body; otherwise an object was moved to
  // another parent.
  if (t != &body) return false;
  // The record holds no scale from the body upwards, and a scale there would change the child's
  // distance from the body. The shortcut therefore counts just while all of them are 1.
  for (; t; t = t->parent()) {
    if (!Unscaled(t->localScale)) return false;
  }
  return SameBits(c.Center(), s.heldCenter);
}

// Records the local pose of each object from the collider up to the body, for HeldInPlace.
// heldCount stays -1 until the very end, so a chain that is too deep, misses the body or has a
// scale above it is measured afresh each time.
void PhysicsScene::Hold(Collider& c, const engine::Transform& body) {
  ColliderState& s = *c.state_;
  s.heldCount = -1;
  int count = 0;
  const engine::Transform* t = &c.transform();
  for (; t && t != &body; t = t->parent()) {
    if (count == kMaxLinks) return;
    s.held[static_cast<size_t>(count++)] = {t, t->localPosition, t->localRotation, t->localScale};
  }
  if (!t) return;
  for (; t; t = t->parent()) {
    if (!Unscaled(t->localScale)) return;
  }
  s.heldCenter = c.Center();
  s.heldCount = count;
}

// True when a static collider needs no sync. It compares the inputs SyncCollider works from: the
// bodies' epoch, the trigger flag, each transform up to the root, the centre and the shape key. A
// new input to that work must be added here and in Settle, or resting colliders will miss its
// changes.
bool PhysicsScene::Settled(size_t index) const {
  const Settlement& s = settlements_[index];
  if (!s.settled || s.bodies != bodiesEpoch_) return false;
  const Collider& c = *colliders_[index];
  if (s.trigger != c.isTrigger) return false;
  // A collider never changes object, so its own transform is the first link's.
  const engine::Transform* t = s.links[0].transform;
  for (int i = 0; i < s.linkCount; ++i) {
    const PoseLink& link = s.links[static_cast<size_t>(i)];
    if (t != link.transform || !SameBits(t->localPosition, link.position) ||
        !SameBits(t->localRotation, link.rotation) || !SameBits(t->localScale, link.scale)) {
      return false;
    }
    t = t->parent();
  }
  // The walk must also end where it ended before: a root that has gained a parent leaves t
  // non-null and fails.
  return t == nullptr && SameBits(c.Center(), s.center) && SameBits(c.Key(), s.key);
}

void PhysicsScene::Settle(size_t index) {
  Settlement& s = settlements_[index];
  const Collider& c = *colliders_[index];
  s.linkCount = 0;
  for (const engine::Transform* t = &c.transform(); t; t = t->parent()) {
    // Too deep to record: `settled` is still false from SyncAll, so this collider is synced every
    // time.
    if (s.linkCount == kMaxLinks) return;
    s.links[static_cast<size_t>(s.linkCount++)] = {t, t->localPosition, t->localRotation, t->localScale};
  }
  s.bodies = bodiesEpoch_;
  s.trigger = c.isTrigger;
  s.center = c.Center();
  // The key the present shape was built from, so a later difference means the shape is out of
  // date.
  s.key = c.state_->key;
  s.settled = true;
}

// Remembers the body found for a collider, together with the chain of parents it was found
// through. The answer holds while no body joins or leaves and the chain is the same link by link.
// For a wheel under an axle under a car, three links must match and the walk must then run out of
// parents.
Rigidbody* PhysicsScene::AttachedBody(const Collider& c) {
  ColliderState& s = *c.state_;
  if (s.foundBodies == bodiesEpoch_ && s.foundCount > 0) {
    const engine::Transform* t = &c.transform();
    int i = 0;
    for (; i < s.foundCount && t == s.foundChain[static_cast<size_t>(i)]; ++i) t = t->parent();
    if (i == s.foundCount && t == nullptr) return s.foundBody;
  }
  s.foundBody = c.attachedRigidbody();
  s.foundBodies = bodiesEpoch_;
  s.foundCount = 0;
  for (const engine::Transform* t = &c.transform(); t; t = t->parent()) {
    if (s.foundCount == kMaxLinks) {
      s.foundCount = 0;  // too deep to remember: asked afresh each time
      break;
    }
    s.foundChain[static_cast<size_t>(s.foundCount++)] = t;
  }
  return s.foundBody;
}

// Rebuilds the shape if needed and sends the collider one of three ways: out of the world when it
// has no shape, into its body's compound when solid, or into an object of its own when static or a
// trigger. True is returned just for a static collider that stands in the world, the one kind that
// may settle.
bool PhysicsScene::SyncCollider(Collider& c, float, bool stepping) {
  ColliderState& s = *c.state_;
  Rigidbody* body = AttachedBody(c);
  if (body && !body->state_->body) body = nullptr;  // not taken in yet
  const bool moving = body != nullptr;
  const ShapeKey key = c.Key();
  const engine::Vector3 scale = LossyScale(c.transform());
  // `moving` counts as well because a mesh is built as triangles when static and as a convex hull
  // under a body.
  if (!s.hasShape || !(key == s.key) || !(scale == s.scale) || moving != s.builtMoving) {
    // Whatever points at the old shape lets go of it before s.built is replaced.
    TakeOutOwnObject(c);
    TakeOutOfCompound(c);
    if (s.object) s.object->setCollisionShape(nullptr);
    s.built = IsFinite(scale) ? c.BuildShape(scale, moving) : BuiltShape{};
    s.key = key;
    s.scale = scale;
    s.builtMoving = moving;
    // Set even when the build gave nothing: it marks the key as tried, so an unchanged empty mesh
    // is not built again on every sync.
    s.hasShape = true;
    s.posed = false;
  }
  if (!s.built.shape) {
    TakeOutOwnObject(c);
    TakeOutOfCompound(c);
    return false;
  }
  if (body && !c.isTrigger) {
    // A solid collider under a body has no object of its own. It claims its body here, and
    // SyncBody then places the shape inside the compound.
    TakeOutOwnObject(c);
    if (s.compoundOf != body) {
      TakeOutOfCompound(c);
      s.compoundOf = body;
      body->state_->rebuild = true;
    }
    return false;
  }
  TakeOutOfCompound(c);
  PlaceOwnObject(c, moving, stepping);
  return !moving && s.objectInWorld && s.posed;
}

// Places a static collider, or a trigger riding on a body, as a Bullet object of its own.
void PhysicsScene::PlaceOwnObject(Collider& c, bool moving, bool stepping) {
  ColliderState& s = *c.state_;
  if (!s.object) {
    s.object = std::make_unique<btCollisionObject>();
    s.tag.collider = &c;
    s.object->setUserPointer(&s.tag);
  }
  Rigidbody* body = moving ? AttachedBody(c) : nullptr;
  // Bullet fixes an object's group and mask when it is added, so one that turns from static to
  // moving must leave and come in again. A new shape is handled the same way.
  if (s.objectInWorld && (s.objectMoving != moving || s.object->getCollisionShape() != s.built.shape.get())) {
    TakeOutOwnObject(c);
  }
  s.tag.body = body;
  s.object->setCollisionShape(s.built.shape.get());
  int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  // Overlaps are still found and reported, but the solver pushes nothing because of them.
  if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  s.object->setCollisionFlags(flags);
  btTransform pose;
  if (!ColliderPose(c, c.Center(), pose)) {
    WarnPose(s.warnedPose, c.gameObject());
    // With a bad pose the object stays at its last good one; if it never had one it does not enter
    // the world.
    if (!s.posed) return;
  } else if (!s.posed || !SamePose(pose, s.pose)) {
    s.object->setWorldTransform(pose);
    s.object->setInterpolationWorldTransform(pose);
    s.pose = pose;
    s.posed = true;
    // A step brings every bound up to date itself before it looks for pairs.
    if (s.objectInWorld && !stepping) dynamics_->updateSingleAabb(s.object.get());
  }
  if (!s.objectInWorld) {
    s.objectMoving = moving;
    dynamics_->addCollisionObject(s.object.get(), moving ? kMovingGroup : kStaticGroup,
                                  moving ? (kMovingGroup | kStaticGroup) : kMovingGroup);
    s.object->setActivationState(DISABLE_DEACTIVATION);
    s.objectInWorld = true;
  }
}

void PhysicsScene::AddBodyToWorld(Rigidbody& b) {
  RigidbodyState& s = *b.state_;
  if (s.inWorld) return;
  if (s.children.empty()) {
    // Group 0 and mask 0 match nothing, so a body without colliders falls and moves while its
    // placeholder ball touches nothing.
    dynamics_->addRigidBody(s.body.get(), 0, 0);
  } else {
    dynamics_->addRigidBody(s.body.get(), kMovingGroup, kMovingGroup | kStaticGroup);
  }
  // Adding a body can hand it the world's gravity, so this has to come after the add.
  if (!b.useGravity) s.body->setGravity(btVector3(0, 0, 0));
  s.inWorld = true;
}

void PhysicsScene::RemoveBodyFromWorld(Rigidbody& b) {
  RigidbodyState& s = *b.state_;
  if (s.inWorld && s.body) dynamics_->removeRigidBody(s.body.get());
  s.inWorld = false;
}

// Fills the compound again from the colliders that claim this body. bodyPose is the Bullet frame
// on the mass centre, not the object's own pose.
void PhysicsScene::RebuildCompound(Rigidbody& b, const btTransform& bodyPose) {
  RigidbodyState& s = *b.state_;
  RemoveBodyFromWorld(b);
  while (s.compound->getNumChildShapes() > 0) s.compound->removeChildShapeByIndex(s.compound->getNumChildShapes() - 1);
  s.children.clear();
  s.childPoses.clear();
  for (Collider* c : colliders_) {
    if (c->state_->compoundOf != &b || !c->state_->built.shape) continue;
    btTransform world;
    c->state_->heldCount = -1;
    if (ColliderPose(*c, c->Center(), world)) {
      Hold(*c, b.transform());
    } else {
      // A collider with a non-finite pose is put at the mass centre until its pose can be
      // measured.
      world = bodyPose;
    }
    // Takes the world pose into the body's frame: with the body at x = 10 and the collider at x =
    // 12, both unturned, the child sits at x = 2.
    const btTransform local = bodyPose.inverse() * world;
    // The compound's children, `children` and `childPoses` share one order. ColliderOf turns
    // Bullet's child index into a collider through it, so all three must be filled together.
    s.compound->addChildShape(local, c->state_->built.shape.get());
    s.children.push_back(c);
    s.childPoses.push_back(local);
  }
  s.body->setCollisionShape(s.children.empty() ? static_cast<btCollisionShape*>(s.placeholder.get())
                                               : s.compound.get());
  // -1 matches no mass that SyncBody works out (0 when kinematic, at least 0.0001 otherwise), so
  // it sets mass and inertia again.
  s.appliedMass = -1;  // inertia follows the new shape
  s.rebuild = false;
}

// Takes one body into Bullet in a fixed order: mass centre, pose, compound, mass and kind,
// damping, gravity and last the kinematic motion. The shape must be ready before the mass, because
// the inertia is worked out from it.
void PhysicsScene::SyncBody(Rigidbody& b, float dt, bool stepping) {
  RigidbodyState& s = *b.state_;
  btRigidBody& body = *s.body;
  const engine::Transform& t = b.transform();
  const engine::Vector3 p = t.position();
  const engine::Quaternion r = Usable(t.rotation());
  const bool finite = IsFinite(p) && IsFinite(t.rotation());
  if (!finite) WarnPose(s.warnedPose, b.gameObject());

  const engine::Vector3 center = MassCenter(b);
  const bool centerMoved = !(center == s.appliedCenter);
  if (centerMoved) {
    // Children and joints are measured from the mass centre: all of them afresh.
    s.appliedCenter = center;
    s.rebuild = true;
    for (ConfigurableJoint* j : joints_) {
      if (j->state_->constraint && (j->state_->a == &body || j->state_->b == &body)) {
        // Dropped here, the constraint is made again by SyncJoint later in the same sync, with its
        // frame measured from the new centre.
        dynamics_->removeConstraint(j->state_->constraint.get());
        j->state_->constraint.reset();
      }
    }
  }
  const bool externallyMoved =
      finite && (centerMoved || !s.written || !(p == s.writtenPosition) || !(r == s.writtenRotation));
  // For a non-finite transform the pose Bullet already has stands in, so bad numbers do not reach
  // the solver.
  const btTransform target = finite ? Pose(p, r) * Shift(center) : body.getWorldTransform();
  // A dynamic body takes the transform's pose just when code moved it since the last write;
  // otherwise Bullet's pose leads. Its velocity is left as it is. Kinematic bodies wait until the
  // end, where their old pose is needed too.
  if (externallyMoved && !b.isKinematic) {
    body.setWorldTransform(target);
    body.setInterpolationWorldTransform(target);
  }
  // Compound children are measured from the pose the body's object has now.
  bool childMoved = false;
  if (s.rebuild) {
    RebuildCompound(b, target);
    childMoved = true;
  } else {
    bool& moved = childMoved;
    for (size_t i = 0; i < s.children.size(); ++i) {
      Collider& child = *s.children[i];
      // A dynamic body measures its children afresh: the contacts it makes depend on every bit.
      if (b.isKinematic && HeldInPlace(child, t)) continue;
      btTransform world;
      // A child with a non-finite pose keeps its last good place in the compound.
      if (!ColliderPose(child, child.Center(), world)) continue;
      Hold(child, t);
      const btTransform local = target.inverse() * world;
      if (!SamePose(local, s.childPoses[i])) {
        // False leaves the compound's bounds alone; they are worked out once after the loop if any
        // child moved.
        s.compound->updateChildTransform(static_cast<int>(i), local, false);
        s.childPoses[i] = local;
        moved = true;
      }
    }
    if (moved) s.compound->recalculateLocalAabb();
  }

  // Bullet reads mass 0 as a body that forces cannot move. That is right for a kinematic body, and
  // the floor keeps a dynamic one from getting it.
  const float mass = b.isKinematic ? 0.0f : std::max(b.mass, 1e-4f);
  // Bullet settles how it treats a body as the body is added, so a change of mass or kind takes it
  // out and adds it again.
  if (s.kinematic != b.isKinematic || s.appliedMass != mass || !s.inWorld) {
    RemoveBodyFromWorld(b);
    // Either way the body starts from rest: a held body's velocity is only the last move it
    // was given (a placement far away reads as a huge one), and the forces written to it while
    // held were never spent.
    if (b.isKinematic != s.kinematic) {
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.clearForces();
      s.hasKinematicFrom = false;
    }
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    s.kinematic = b.isKinematic;
    s.appliedMass = mass;
    AddBodyToWorld(b);
  }
  if (s.appliedDrag != b.drag || s.appliedAngularDrag != b.angularDrag) {
    // Bullet's damping is the share of velocity lost in one second. Drag 1 gives 1 - e^-1, about
    // 0.63, so after a second 37 percent is left, the same as a decay of e^(-drag * t).
    const auto damping = [](float drag) { return IsFinite(drag) && drag > 0 ? 1.0f - std::exp(-drag) : 0.0f; };
    body.setDamping(damping(b.drag), damping(b.angularDrag));
    s.appliedDrag = b.drag;
    s.appliedAngularDrag = b.angularDrag;
  }
  if (s.appliedGravity != b.useGravity) {
    int flags = body.getFlags();
    // The flag stops the world from handing its gravity back when the body is next added;
    // setGravity changes the value in use now.
    body.setFlags(b.useGravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY));
    body.setGravity(b.useGravity ? dynamics_->getGravity() : btVector3(0, 0, 0));
    s.appliedGravity = b.useGravity;
  }

  if (b.isKinematic && finite) {
    // Does not ask externallyMoved: a query between steps may already have recorded this pose,
    // while the step still needs the whole move since the previous step.
    if (stepping) {
      // In the first step after a body becomes kinematic there is no earlier pose, so it starts
      // from the target and has no velocity.
      const btTransform from = s.hasKinematicFrom ? s.kinematicFrom : target;
      btVector3 linear, angular;
      // A move of 0.1 m in a step of 0.02 s becomes 5 m/s.
      btTransformUtil::calculateVelocity(from, target, dt > 0 ? dt : 1, linear, angular);
      // The step derives a kinematic body's velocity from these two poses again.
      s.heldStill = !b.carriesOnContact;
      body.setInterpolationWorldTransform(s.heldStill ? target : from);
      body.setWorldTransform(target);
      body.setLinearVelocity(linear);
      body.setAngularVelocity(angular);
      s.moveVelocity = linear;
      s.moveSpin = angular;
      s.kinematicFrom = target;
      s.hasKinematicFrom = true;
    } else if (externallyMoved || childMoved) {
      // Between steps only a moved body needs its new bound; the others stand where the
      // last step left them.
      body.setWorldTransform(target);
      if (s.inWorld) dynamics_->updateSingleAabb(&body);
    }
    // Records the pose as taken in, so the next sync between steps does not see it as moved again.
    s.writtenPosition = p;
    s.writtenRotation = r;
    s.written = true;
  } else if (externallyMoved || childMoved) {
    // During a step Bullet refreshes the bounds itself; a query between steps would otherwise
    // search the old ones.
    if (s.inWorld && !stepping) dynamics_->updateSingleAabb(&body);
    s.writtenPosition = p;
    s.writtenRotation = r;
    s.written = true;
  }
}

void PhysicsScene::SyncJoint(ConfigurableJoint& j) {
  JointState& s = *j.state_;
  Rigidbody* own = j.gameObject().GetComponent<Rigidbody>();
  // A body counts just while it is enabled and in the Bullet world. Without its own body the joint
  // makes no constraint; without the other one it holds to the world.
  btRigidBody* a = own && own->isActiveAndEnabled() && own->state_->inWorld ? own->state_->body.get() : nullptr;
  Rigidbody* other = j.connectedBody.get();
  btRigidBody* b = other && other->isActiveAndEnabled() && other->state_->inWorld ? other->state_->body.get() : nullptr;
  const auto m = [](ConfigurableJointMotion v) { return static_cast<float>(v); };
  const engine::Vector3 axis = j.axis();
  const std::array<float, 12> key{m(j.xMotion),
                                  m(j.yMotion),
                                  m(j.zMotion),
                                  m(j.angularXMotion),
                                  m(j.angularYMotion),
                                  m(j.angularZMotion),
                                  j.linearLimit,
                                  j.angularLimit,
                                  axis.x,
                                  axis.y,
                                  axis.z,
                                  j.anchor.x + j.anchor.y + j.anchor.z};
  // Building a constraint takes the bodies' present placement as its zero, so one that still
  // matches is kept rather than made again.
  if (s.constraint && s.a == a && s.b == b && s.key == key) return;
  if (s.constraint) {
    dynamics_->removeConstraint(s.constraint.get());
    s.constraint.reset();
  }
  s.a = a;
  s.b = b;
  s.key = key;
  // The constraint stays null, so each later sync tries again until the joint's own body is there.
  if (!a) return;
  // The joint's frame: x along the axis, at the anchor, in the body's space.
  const engine::Quaternion axisTurn =
      LookRotation(Cross(Normalized(axis), {0, 1, 0}), {0, 1, 0}).value_or(engine::Quaternion{});
  // The anchor is measured from the object's origin but Bullet's frame from the mass centre:
  // anchor (0, 1, 0) with the centre at (0, 0.25, 0) lands at (0, 0.75, 0).
  btTransform frameA(ToBt(axisTurn), ToBt(j.anchor - MassCenter(*own)));
  const btTransform world = a->getWorldTransform() * frameA;
  // The same place seen from the other body, so both frames coincide when the joint is made and
  // its offsets start at zero.
  const btTransform frameB = b ? b->getWorldTransform().inverse() * world : world;
  if (b) {
    s.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a, *b, frameA, frameB);
  } else {
    s.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a, frameA);
  }
  const auto limits = [](ConfigurableJointMotion motion, float limit, float& lo, float& hi) {
    switch (motion) {
      case ConfigurableJointMotion::Locked:
        lo = hi = 0;
        break;
      case ConfigurableJointMotion::Limited:
        lo = -std::fabs(limit);
        hi = std::fabs(limit);
        break;
      case ConfigurableJointMotion::Free:
        // Bullet takes a lower limit above the upper one as a free axis, and equal limits as a
        // locked one.
        lo = 1;
        hi = -1;
        break;
    }
  };
  // Entries 0 to 2 are the linear axes in metres, 3 to 5 the angular ones in radians.
  float lo[6] = {}, hi[6] = {};
  limits(j.xMotion, j.linearLimit, lo[0], hi[0]);
  limits(j.yMotion, j.linearLimit, lo[1], hi[1]);
  limits(j.zMotion, j.linearLimit, lo[2], hi[2]);
  const float rad = j.angularLimit * 3.14159265f / 180.0f;
  limits(j.angularXMotion, rad, lo[3], hi[3]);
  limits(j.angularYMotion, rad, lo[4], hi[4]);
  limits(j.angularZMotion, rad, lo[5], hi[5]);
  s.constraint->setLinearLowerLimit(btVector3(lo[0], lo[1], lo[2]));
  s.constraint->setLinearUpperLimit(btVector3(hi[0], hi[1], hi[2]));
  s.constraint->setAngularLowerLimit(btVector3(lo[3], lo[4], lo[5]));
  s.constraint->setAngularUpperLimit(btVector3(hi[3], hi[4], hi[5]));
  // True stops the two linked bodies from colliding with each other.
  dynamics_->addConstraint(s.constraint.get(), true);
}

void PhysicsScene::Step(float dt) {
  // Written this way round, the test refuses a NaN step along with zero and negative ones.
  if (!(dt > 0)) return;
  SyncAll(dt, true, false);
  ++steps_;
  stepping_ = true;
  // A copy is walked, so changes an action makes to the list count from the next step. stepping_
  // is set meanwhile, which turns a query's sync into a no-op.
  for (auto actions = preStepActions_; btActionInterface* a : actions) a->updateAction(dynamics_.get(), dt);
  stepping_ = false;
  // Taken after the pre-step actions and before the solver changes anything: collisions report the
  // speed of the impact, not what is left after it.
  for (Rigidbody* b : bodies_) {
    b->state_->velocityBefore = b->state_->body->getLinearVelocity();
    b->state_->spinBefore = b->state_->body->getAngularVelocity();
  }
  stepping_ = true;
  // With 0 sub-steps Bullet advances exactly once by dt instead of saving up time for steps of its
  // own.
  dynamics_->stepSimulation(dt, 0, dt);
  stepping_ = false;
  for (Rigidbody* b : bodies_) {
    RigidbodyState& s = *b->state_;
    // These bodies went through the step with zero velocity; the one worked out from their real
    // move is put back for whoever reads it next.
    if (!s.heldStill || !b->isKinematic) continue;
    s.body->setLinearVelocity(s.moveVelocity);
    s.body->setAngularVelocity(s.moveSpin);
  }
  WriteBack();
  // Listeners run after WriteBack, so they see the new transforms, and before any touch callback
  // of this step.
  for (auto listeners = listeners_; auto& [id, l] : listeners) l(dt);
  now_.clear();
  CollectTouches(now_);
  Deliver(now_);
}

void PhysicsScene::WriteBack() {
  for (Rigidbody* b : bodies_) {
    RigidbodyState& s = *b->state_;
    // Kinematic bodies follow their transform, so nothing is written back for them.
    if (!s.inWorld || b->isKinematic) continue;
    const btTransform t = s.body->getWorldTransform() * Shift(s.appliedCenter).inverse();
    const engine::Vector3 p = FromBt(t.getOrigin());
    const engine::Quaternion r = FromBt(t.getRotation());
    if (!IsFinite(p) || !IsFinite(r)) {
      WarnPose(s.warnedPose, b->gameObject());
      continue;
    }
    engine::Transform& tr = b->transform();
    tr.SetPosition(p);
    tr.SetRotation(r);
    // Read back from the transform rather than taken from Bullet: a parent's pose in between may
    // round the value, and SyncBody would take the difference for a move made by code.
    s.writtenPosition = tr.position();
    s.writtenRotation = Usable(tr.rotation());
    s.written = true;
  }
}

// Finds the collider behind a Bullet object. An object of its own names its collider directly; a
// body's compound needs the child index. An index of -1 or out of range falls back on the first
// child, and a body without children gives null.
Collider* PhysicsScene::ColliderOf(const btCollisionObject* object, int child) const {
  const ObjectTag* tag = TagOf(object);
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  if (!tag->body) return nullptr;
  const auto& children = tag->body->state_->children;
  if (children.empty()) return nullptr;
  if (child >= 0 && child < static_cast<int>(children.size())) return children[static_cast<size_t>(child)];
  return children.front();
}

bool PhysicsScene::Accepts(const Collider& c, const QueryFilter& filter) const {
  if (c.isTrigger || !c.isActiveAndEnabled()) return false;
  // A collider on layer 8 has bit 256, so a mask of 1 refuses it.
  if ((LayerMask::Bit(c.gameObject().layer) & filter.layerMask) == 0) return false;
  if (filter.ignoreRoot && c.transform().IsChildOf(*filter.ignoreRoot)) return false;
  return true;
}

void PhysicsScene::CollectTouches(std::vector<Touch>& now) {
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    // Bullet keeps a manifold as soon as two bounds overlap; without points the shapes do not
    // touch.
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* oa = m->getBody0();
    const btCollisionObject* ob = m->getBody1();
    const btManifoldPoint& first = m->getContactPoint(0);
    // For a compound, the first contact's child index names the collider that the whole manifold
    // is credited to.
    Collider* ca = ColliderOf(oa, oa->getCollisionShape()->isCompound() ? first.m_index0 : -1);
    Collider* cb = ColliderOf(ob, ob->getCollisionShape()->isCompound() ? first.m_index1 : -1);
    if (!ca || !cb || ca == cb) continue;
    const bool trigger = ca->isTrigger || cb->isTrigger;
    if (!trigger) {
      const Rigidbody* ba = TagOf(oa)->body;
      const Rigidbody* bb = TagOf(ob)->body;
      // A solid touch counts when at least one side is a dynamic body; a kinematic body against a
      // wall is not reported. Triggers skip this test. TagOf is not null here, since ColliderOf
      // found a collider through it.
      if (!(ba && !ba->isKinematic) && !(bb && !bb->isKinematic)) continue;
    }
    // The lower id becomes side a, so 7 meeting 3 and 3 meeting 7 both get the key {3, 7}.
    const bool swap = ca->state_->id > cb->state_->id;
    Touch& t = now.emplace_back();
    t.key = swap ? PairKey{cb->state_->id, ca->state_->id} : PairKey{ca->state_->id, cb->state_->id};
    t.a = swap ? cb : ca;
    t.b = swap ? ca : cb;
    t.trigger = trigger;
    if (trigger) continue;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      ContactPoint cp;
      // Halfway between the two surfaces, which may overlap or lie slightly apart.
      cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      // Bullet's normal points from body 1 towards body 0.
      cp.normal = FromBt(swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
      cp.separation = pt.getDistance();
      cp.thisCollider = t.a.get();
      cp.otherCollider = t.b.get();
      t.contacts.push_back(cp);
    }
  }
}

// A binary search, so the list must be sorted by key. Deliver sorts it, and the erasing in Remove
// keeps the order.
bool PhysicsScene::Has(const std::vector<Touch>& touches, const PairKey& key) {
  auto it =
      std::lower_bound(touches.begin(), touches.end(), key, [](const Touch& t, const PairKey& k) { return t.key < k; });
  return it != touches.end() && it->key == key;
}

// Compares this step's pairs with those of the step before. If A and B touched before and B and C
// touch now, C gets enter, B gets stay and A gets exit.
void PhysicsScene::Deliver(std::vector<Touch>& now) {
  // One entry per pair, in key order; a pair seen in several manifolds keeps every contact.
  std::sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
  size_t kept = 0;
  for (size_t i = 0; i < now.size(); ++i) {
    // Packs the list in place: keys 3, 3, 5 shrink to 3, 5, with the contacts of the second entry
    // added to the first.
    if (kept > 0 && now[kept - 1].key == now[i].key) {
      auto& into = now[kept - 1].contacts;
      into.insert(into.end(), now[i].contacts.begin(), now[i].contacts.end());
    } else if (kept != i) {
      now[kept++] = std::move(now[i]);
    } else {
      ++kept;
    }
  }
  now.resize(kept);
  std::vector<Touch> before = std::move(touching_);
  touching_.clear();
  touching_.reserve(now.size());
  // The new list is in place, without contacts, before the first callback runs, so a Remove from
  // within a callback edits the present touches.
  for (const Touch& t : now) touching_.push_back({t.key, t.a, t.b, t.trigger, {}});
  for (const Touch& t : now) {
    if (!Has(touching_, t.key)) continue;  // ended by an earlier callback
    if (!t.a || !t.b) continue;
    Send(t, Has(before, t.key) ? kStay : kEnter);
  }
  for (const Touch& t : before) {
    // Tested against `now` and not touching_: a pair that a callback ended has had its exit from
    // Remove and must not get a second.
    if (Has(now, t.key)) continue;
    if (t.a && t.b) Send(t, kExit);
  }
}

void PhysicsScene::SendExit(const Touch& touch) {
  if (touch.a && touch.b) Send(touch, kExit);
}

// The speed of a point on the body before the step: its linear velocity plus spin cross arm. A
// spin of 2 about y with an arm of (0, 0, 3) adds (6, 0, 0). No body means a static collider,
// which stands still.
engine::Vector3 PhysicsScene::VelocityBefore(const Rigidbody* body, const engine::Vector3& at) const {
  if (!body) return {};
  const RigidbodyState& s = *body->state_;
  const btVector3 arm = ToBt(at) - s.body->getCenterOfMassPosition();
  return FromBt(s.velocityBefore + s.spinBefore.cross(arm));
}

// Tells both sides of a touch, each from its own point of view. The contacts are copied per side,
// so turning them round for side b leaves the touch itself as it was.
void PhysicsScene::Send(const Touch& touch, int kind) {
  for (int side = 0; side < 2; ++side) {
    Collider* self = side == 0 ? touch.a.get() : touch.b.get();
    Collider* other = side == 0 ? touch.b.get() : touch.a.get();
    if (!self || !other) return;
    Collision collision;
    if (!touch.trigger) {
      collision.collider = other;
      collision.rigidbody = other->attachedRigidbody();
      collision.gameObject = collision.rigidbody ? &collision.rigidbody->gameObject() : &other->gameObject();
      collision.transform = &other->transform().root();
      if (kind != kExit) {
        collision.contacts = touch.contacts;
        for (ContactPoint& cp : collision.contacts) {
          if (side == 1) {
            cp.normal = cp.normal * -1.0f;
            std::swap(cp.thisCollider, cp.otherCollider);
          }
        }
      }
      // An exit has no contacts, so the velocity is taken at this collider's own position instead.
      const engine::Vector3 at =
          collision.contacts.empty() ? self->transform().position() : collision.contacts.front().point;
      const engine::Vector3 vSelf = VelocityBefore(self->attachedRigidbody(), at);
      const engine::Vector3 vOther = VelocityBefore(collision.rigidbody, at);
      collision.relativeVelocity = vSelf - vOther;
    }
    // Components are removed only at the end of a frame, so walking them by index is safe
    // while callbacks add others; the other collider may still be switched off meanwhile.
    const engine::Ref<Collider> otherRef(other);
    Rigidbody* body = self->attachedRigidbody();
    // A collider on a child object reports to that object's components and to those of its body's
    // object; when both are the same object it is told once.
    engine::GameObject* owners[2] = {
        &self->gameObject(), body && &body->gameObject() != &self->gameObject() ? &body->gameObject() : nullptr};
    for (engine::GameObject* owner : owners) {
      if (!owner) continue;
      for (size_t i = 0; i < owner->Components().size(); ++i) {
        engine::Component* c = owner->Components()[i].get();
        if (!c || !c->isActiveAndEnabled() || !otherRef) continue;
        if (touch.trigger) {
          if (kind == kEnter)
            c->OnTriggerEnter(*other);
          else if (kind == kStay)
            c->OnTriggerStay(*other);
          else
            c->OnTriggerExit(*other);
        } else {
          if (kind == kEnter)
            c->OnCollisionEnter(collision);
          else if (kind == kStay)
            c->OnCollisionStay(collision);
          else
            c->OnCollisionExit(collision);
        }
      }
    }
  }
}

namespace {

// Keeps the nearest hit that passes the filter. Hits come in two ways, from Bullet's own tests and
// from HitBox, and both end in addSingleResult.
class RayCallback final : public btCollisionWorld::RayResultCallback {
 public:
  RayCallback(const PhysicsScene& scene, const QueryFilter& filter, const btVector3& from, const btVector3& to)
      : scene_(scene), filter_(filter), from_(from), to_(to) {}
  // Bullet's convex casts lose long boxes away from their centre (a wheel's ray on a 1.2 km
  // street finds nothing), so a box is met here exactly and never reaches them.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!RayResultCallback::needsCollision(proxy)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // This concerns a box that is an object of its own; one inside a body's compound shows the
    // compound's type and goes through Bullet's test.
    if (object->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    HitBox(*object);
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Bullet reports a compound's child in m_triangleIndex, the field a mesh uses for its
    // triangle, so the index counts just for compounds.
    const int child = r.m_collisionObject->getCollisionShape()->isCompound() && r.m_localShapeInfo
                          ? r.m_localShapeInfo->m_triangleIndex
                          : -1;
    Collider* c = scene_.ColliderOf(r.m_collisionObject, child);
    // Handing back the old fraction leaves the ray at its length, so a refused collider does not
    // hide what lies behind it.
    if (!c || !scene_.Accepts(*c, filter_)) return m_closestHitFraction;
    // The fraction starts at 1, so without the second test a first hit at the very end of the ray
    // would be lost.
    if (r.m_hitFraction >= m_closestHitFraction && collider) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  Collider* collider = nullptr;
  btVector3 normal;

 private:
  // The slab test in the box's own frame; a ray that starts inside does not meet it (as with
  // every other convex shape).
  void HitBox(const btCollisionObject& object) const {
    const auto& box = static_cast<const btBoxShape&>(*object.getCollisionShape());
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btTransform inverse = object.getWorldTransform().inverse();
    const btVector3 a = inverse * from_;
    const btVector3 d = inverse * to_ - a;
    // enter and leave are fractions of the ray from 0 to 1. A box behind the start brings leave
    // below 0, and one past the end brings enter above 1; both fail the test in the loop.
    btScalar enter = 0;
    btScalar leave = 1;
    btVector3 face(0, 0, 0);
    for (int i = 0; i < 3; ++i) {
      // The ray runs along this pair of faces, so dividing by d would blow up. Outside them it
      // misses; between them the axis sets no limit.
      if (btFabs(d[i]) < SIMD_EPSILON) {
        if (a[i] < -half[i] || a[i] > half[i]) return;
        continue;
      }
      // For half size 1 and a ray from x = -5 to x = 5, a is -5 and d is 10: near is 0.4, far is
      // 0.6, and the face met is the one at -x.
      btScalar near = (-half[i] - a[i]) / d[i];
      btScalar far = (half[i] - a[i]) / d[i];
      btScalar side = -1;
      // A ray running towards lower values meets the upper face first, so the two swap and the
      // normal turns positive.
      if (near > far) {
        std::swap(near, far);
        side = 1;
      }
      if (near > enter) {
        enter = near;
        face = btVector3(0, 0, 0);
        face[i] = side;
      }
      leave = std::min(leave, far);
      if (enter > leave) return;
    }
    if (face.isZero()) return;
    btCollisionWorld::LocalRayResult result(&object, nullptr, face, enter);
    // Bullet declares needsCollision const, yet the hit has to be stored. The normal is in the
    // box's frame, so false has it turned into the world.
    const_cast<RayCallback*>(this)->addSingleResult(result, false);
  }

  const PhysicsScene& scene_;
  const QueryFilter& filter_;
  btVector3 from_;
  btVector3 to_;
};

// Follows RayCallback's rules for choosing a hit and keeps the touching point as well. Boxes are
// left to Bullet here.
class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCallback(const PhysicsScene& scene, const QueryFilter& filter) : scene_(scene), filter_(filter) {}
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int child = r.m_hitCollisionObject->getCollisionShape()->isCompound() && r.m_localShapeInfo
                          ? r.m_localShapeInfo->m_triangleIndex
                          : -1;
    Collider* c = scene_.ColliderOf(r.m_hitCollisionObject, child);
    if (!c || !scene_.Accepts(*c, filter_)) return m_closestHitFraction;
    if (r.m_hitFraction >= m_closestHitFraction && collider) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    collider = c;
    // Used as a world position as it stands, the way Bullet's own closest-hit callback does.
    point = r.m_hitPointLocal;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  Collider* collider = nullptr;
  btVector3 point, normal;

 private:
  const PhysicsScene& scene_;
  const QueryFilter& filter_;
};

}  // namespace

// Expects a synced scene and a unit `dir`. On a miss `hit` stays untouched, and a distance of 0
// finds nothing.
bool PhysicsScene::RayNoSync(const engine::Vector3& origin, const engine::Vector3& dir, float maxDistance,
                             RaycastHit* hit, const QueryFilter& filter) {
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * maxDistance);
  RayCallback cb(*this, filter, from, to);
  if (maxDistance > 0) {
    dynamics_->rayTest(from, to, cb);
  }
  if (!cb.collider) return false;
  if (hit) {
    // The fraction is a share of the whole ray: 0.25 of a 20 m ray is a hit at 5 m.
    hit->distance = cb.m_closestHitFraction * maxDistance;
    hit->point = origin + dir * hit->distance;
    hit->normal = Normalized(FromBt(cb.normal));
    hit->collider = cb.collider;
  }
  return true;
}

bool PhysicsScene::SphereNoSync(const engine::Vector3& origin, float radius, const engine::Vector3& dir,
                                float maxDistance, RaycastHit* hit, const QueryFilter& filter) {
  // A radius of 0 is allowed in and becomes a ball of 0.1 mm, so the sweep has a shape with some
  // size.
  btSphereShape ball(std::max(radius, 1e-4f));
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
  SweepCallback cb(*this, filter);
  if (maxDistance > 0) dynamics_->convexSweepTest(&ball, from, to, cb, 0);
  if (!cb.collider) return false;
  if (hit) {
    // How far the ball's centre travelled; the point below is where its surface touched, so the
    // two differ by about the radius.
    hit->distance = cb.m_closestHitFraction * maxDistance;
    hit->point = FromBt(cb.point);
    hit->normal = Normalized(FromBt(cb.normal));
    hit->collider = cb.collider;
  }
  return true;
}

}  // namespace physics
