#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

// An editor marker on a waypoint: its colour and radius draw nothing in play.
class WayPointGizmos : public engine::Component {
 public:
  engine::Color GizmosColor{0, 1, 0, 1};
  float radius = 1;
};
