#pragma once
#include "platform/engine/Component.h"

// The free-camera screen: the browsed car under the orbit, nothing else in the way. The car
// shop keeps the browsed car when it opens after this screen.
class UIMenuCameraFree : public engine::Component {
 public:
  void Start() override;
  // The screen's way back.
  void BackButton();
};
