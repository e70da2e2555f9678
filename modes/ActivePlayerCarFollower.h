#pragma once
#include "platform/engine/Component.h"

// Keeps its object on the car the player drives, so what measures from it (the traffic zone)
// measures from that car.
class ActivePlayerCarFollower : public engine::Component {
 public:
  void Update() override;
};
