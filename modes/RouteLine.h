#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

// The route line as the city managers aim it; the driving side's line creator draws it.
class RouteLine : public engine::Component {
 public:
  // When set, its current position is the destination.
  engine::Ref<engine::GameObject> TargetPoint;
  // The destination while TargetPoint is none; zero means no target.
  engine::Vector3 TargetPosition{};
  // Added to every arrow position.
  engine::Vector3 pathOffset{};

  // Clears FirstCreatePathActive, waits 5 s, sets it.
  virtual engine::Routine FirstCreatePathActiveCheck() = 0;
  // Hides every arrow of the pool.
  virtual void ClearPathWayPrevious() = 0;
};
