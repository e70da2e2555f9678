#pragma once
#include "platform/engine/Component.h"

namespace ui {

// Base of the widgets a player acts on. A player's action (a press, typing, a drag) does
// nothing unless the widget is interactable and active and enabled; the game's own calls
// that set a value are not gated.
class Selectable : public engine::Component {
 public:
  bool interactable = true;

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
};

}  // namespace ui
