/*
 * A press is gated, then flips through SetIsOn, which stores the state before notifying.
 */
#include "platform/ui/Toggle.h"

namespace ui {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  onValueChanged.Invoke(isOn_);
}

bool Toggle::Press() {
  if (!IsInteractable() || gameObject().IsPendingDestroy()) return false;
  SetIsOn(!isOn_);
  return true;
}

}  // namespace ui
