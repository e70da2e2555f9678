/*
 * Ties a body component to its Bullet rigid body, which exists from construction on, so velocities
 * can be set and read before the component is enabled. Enabling and disabling only add it to and
 * remove it from the scene. Values coming in pass a finiteness check before they reach Bullet.
 */
#include "platform/physics/Rigidbody.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PoseMath.h"

namespace physics {

Rigidbody::Rigidbody() : state_(std::make_unique<RigidbodyState>()) {
  RigidbodyState& s = *state_;
  s.compound = std::make_unique<btCompoundShape>(true);
  s.placeholder = std::make_unique<btSphereShape>(0.05f);
  // No motion state is given; the placeholder sphere stands in until there are colliders.
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, s.placeholder.get());
  s.body = std::make_unique<btRigidBody>(info);
  s.tag.body = this;
  s.body->setUserPointer(&s.tag);
  // Bullet never puts this body to sleep, however long it rests.
  s.body->setActivationState(DISABLE_DEACTIVATION);
}

Rigidbody::~Rigidbody() {
  // The scene holds raw pointers to this body, so it must let go before the state is destroyed.
  if (scene_) scene_->Remove(*this);
  state_.reset();
}

void Rigidbody::OnEnable() {
  if (!scene_) scene_ = PhysicsScene::Acquire(world());
  scene_->Add(*this);
}

void Rigidbody::OnDisable() {
  if (scene_) scene_->Remove(*this);
}

btRigidBody* Rigidbody::bulletBody() const { return state_->inWorld ? state_->body.get() : nullptr; }

engine::Vector3 Rigidbody::velocity() const { return FromBt(state_->body->getLinearVelocity()); }
engine::Vector3 Rigidbody::angularVelocity() const { return FromBt(state_->body->getAngularVelocity()); }

namespace {

bool Refuse(const engine::Vector3& value, const Rigidbody& body, const char* what) {
  if (IsFinite(value)) return false;
  std::string line = "Rigidbody -> non-finite ";
  line.append(what).append(" refused: ").append(body.gameObject().name);
  engine::Log::Warning(line);
  return true;
}

}  // namespace

void Rigidbody::SetVelocity(const engine::Vector3& value) {
  if (Refuse(value, *this, "velocity")) return;
  state_->body->setLinearVelocity(ToBt(value));
}

void Rigidbody::SetAngularVelocity(const engine::Vector3& value) {
  if (Refuse(value, *this, "angular velocity")) return;
  state_->body->setAngularVelocity(ToBt(value));
}

void Rigidbody::AddForce(const engine::Vector3& force) {
  // The check comes first, so a non-finite force is logged even on a kinematic body.
  if (Refuse(force, *this, "force") || isKinematic) return;
  state_->body->applyCentralForce(ToBt(force));
}

engine::Vector3 Rigidbody::GetPointVelocity(const engine::Vector3& worldPoint) const {
  const btRigidBody& b = *state_->body;
  // Bullet expects an offset from the mass centre in world axes, not a world point. A spin of (0,
  // 2, 0) at offset (1, 0, 0) adds (0, 0, -2) to the linear velocity.
  return FromBt(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getCenterOfMassPosition()));
}

}  // namespace physics
