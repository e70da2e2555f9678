#pragma once
#include "platform/engine/Component.h"

// A no-entry zone (under a red lamp, so it acts only while red shows): entering it fails a
// running mission that demands traffic rules.
class ModeGameFinishTrigger : public engine::Component {
 public:
  void OnTriggerEnter(physics::Collider& other) override;
};
