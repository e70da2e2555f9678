#pragma once
#include "platform/engine/Component.h"

namespace physics {

// A body the physics step moves. While kinematic it is held where it is (a car frozen at the
// end of an attempt).
class Rigidbody : public engine::Component {
 public:
  bool isKinematic = false;
};

}  // namespace physics
