#pragma once
#include "platform/engine/Component.h"

// On the trigger volumes at the parking city's edge: a player car that reaches one starts the
// level again, or during a test drive goes back to the free-drive start.
class CityBorderTrigger : public engine::Component {
 public:
  void OnTriggerEnter(physics::Collider& other) override;
};
