#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// The review prompt.
class RateUsManager : public engine::Component {
 public:
  static engine::Ref<RateUsManager> Instance;

  void Awake() override;
};
