#pragma once
#include "platform/engine/Component.h"

namespace physics {

// A shape on an object. Triggers only report overlaps; they stop no ray and carry no wheel.
class Collider : public engine::Component {
 public:
  bool isTrigger = false;
};

}  // namespace physics
