#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace physics {

// A joint whose frame is taken from its object's local rotation at the moment its axis is
// set; assigning the axis again rebuilds the frame.
class ConfigurableJoint final : public engine::Component {
 public:
  engine::Vector3 axis() const { return axis_; }
  void SetAxis(const engine::Vector3& value) {
    axis_ = value;
    frameRotation_ = transform().localRotation;
  }
  // The local rotation the joint measures from.
  engine::Quaternion frameRotation() const { return frameRotation_; }

 private:
  engine::Vector3 axis_{1, 0, 0};
  engine::Quaternion frameRotation_{};
};

}  // namespace physics
