#pragma once
#include <array>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace physics {

class PhysicsScene;
class Rigidbody;
struct JointState;

enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };

// A joint between the Rigidbody on its object and connectedBody (or the world), held by a
// Bullet six-degree constraint. Its frame is taken from its object's local rotation at the
// moment its axis is set; assigning the axis again rebuilds the frame.
class ConfigurableJoint final : public engine::Component {
 public:
  ConfigurableJoint();
  ~ConfigurableJoint() override;

  engine::Vector3 axis() const { return axis_; }
  void SetAxis(const engine::Vector3& value);
  // The local rotation the joint measures from.
  engine::Quaternion frameRotation() const { return frameRotation_; }

  engine::Ref<Rigidbody> connectedBody;
  // Where the joint sits, in its object's space.
  engine::Vector3 anchor{};
  ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
  // Travel of a limited axis each way, in metres and degrees.
  float linearLimit = 0;
  float angularLimit = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsScene;
  engine::Vector3 axis_{1, 0, 0};
  engine::Quaternion frameRotation_{};
  std::shared_ptr<PhysicsScene> scene_;
  std::unique_ptr<JointState> state_;
};

}  // namespace physics
