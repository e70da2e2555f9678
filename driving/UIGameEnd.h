#pragma once
#include "platform/engine/Component.h"

// The career end screen. So far only the refresh the triple-reward grant calls; the screen
// comes with the career.
class UIGameEnd : public engine::Component {
 public:
  // Repaints its texts, the reward and the state of the triple-reward offer.
  void UIUpdate() {}
};
