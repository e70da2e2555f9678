#pragma once
#include "platform/engine/Component.h"

namespace ui {

// Groups the widgets below one object: while not interactable, a front end treats them as
// not pressable.
class CanvasGroup : public engine::Component {
 public:
  bool interactable = true;
  float alpha = 1;
};

}  // namespace ui
