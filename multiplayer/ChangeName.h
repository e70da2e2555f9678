#pragma once
#include "platform/engine/Component.h"

// Names its object after the actor number of the owner of the networked view beside it.
class ChangeName : public engine::Component {
 public:
  void Start() override;
};
