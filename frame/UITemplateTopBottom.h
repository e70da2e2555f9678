#pragma once
#include "platform/engine/Component.h"

// The menu bar (balances and screen buttons). Only its refresh entry exists so far; the menu
// bar's own issue fills it in.
class UITemplateTopBottom : public engine::Component {
 public:
  // Repaints the bar and shows the held balances.
  void UIUpdate();
};
