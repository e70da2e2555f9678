#include "platform/physics/ConfigurableJoint.h"

#include "platform/engine/World.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PoseMath.h"

namespace physics {

ConfigurableJoint::ConfigurableJoint() : state_(std::make_unique<JointState>()) {}

ConfigurableJoint::~ConfigurableJoint() {
  if (scene_) scene_->Remove(*this);
  state_.reset();
}

void ConfigurableJoint::SetAxis(const engine::Vector3& value) {
  axis_ = value;
  // An all-zero local rotation (a repair that blanks it first) measures from the identity.
  frameRotation_ = Usable(transform().localRotation);
}

void ConfigurableJoint::OnEnable() {
  if (!scene_) scene_ = PhysicsScene::Acquire(world());
  scene_->Add(*this);
}

void ConfigurableJoint::OnDisable() {
  if (scene_) scene_->Remove(*this);
}

}  // namespace physics
