#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// The lobby screen (screen 21). The room managers reach it through Instance to rebuild it for
// a new owner.
class UIPhotonInRoom : public engine::Component {
 public:
  static inline engine::Ref<UIPhotonInRoom> Instance;

  void OnEnable() override { Instance = this; }
  // Rebuilds the screen for the current room and owner.
  void UIUpdate() {}
};
