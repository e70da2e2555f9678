#pragma once
#include "platform/engine/Component.h"

// A volume of the parking city that rebuilds the route line whenever the player's car enters.
class OneShotGPSTrigger : public engine::Component {
 public:
  void OnTriggerEnter(physics::Collider& other) override;
};
