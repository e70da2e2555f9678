#pragma once
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace ui {

class Toggle : public Selectable {
 public:
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the state changed.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

  // A player's press: flips the state; nothing when not interactable.
  bool Press();

 private:
  bool isOn_ = false;
};

}  // namespace ui
