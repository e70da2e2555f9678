#pragma once
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// A barrier gate's volume: the barrier lifts while the player's car is in front of it.
class ParkTriggerGate : public engine::Component {
 public:
  bool openActive = false;
  // The barrier's animator: the second child of the volume's parent, taken at start.
  engine::Ref<animation::Animator> animator;

  void Start() override;
  void OnTriggerEnter(physics::Collider& other) override;
  void OnTriggerStay(physics::Collider& other) override;
  void OnTriggerExit(physics::Collider& other) override;

 private:
  void Open(physics::Collider& other);
  void Set(bool open);
};
