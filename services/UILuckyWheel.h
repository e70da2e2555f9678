#pragma once
#include "platform/engine/Component.h"

// The lucky wheel popup. Only the start of a spin is here so far: the one-time gift of the
// start-up spins it for free once it is showing.
class UILuckyWheel : public engine::Component {
 public:
  // The wheel is idle and may be spun; set when the popup starts.
  bool SpinWheelActive = false;
  // Spins started since the popup opened.
  int SpinCount = 0;

  void Start() override;

  // A free spin (ADSActive set) starts one spin when the wheel is idle, without any charge.
  void SpinStart(bool ADSActive);
};
