#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// The minimap layer's wrapper: a scene object, not kept across scene loads.
class HudNavigationSystemController : public engine::Component {
 public:
  static inline engine::Ref<HudNavigationSystemController> Instance;

  bool HUDNavigatioCanvasActive = false;

  void Awake() override { Instance = this; }
};
