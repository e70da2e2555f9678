#pragma once
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace ui {

class Button : public Selectable {
 public:
  Event<> onClick;

  // A player's press (front ends and tests): raises onClick unless the button is not
  // interactable or not active and enabled. True when it was raised.
  bool Press();
};

}  // namespace ui
