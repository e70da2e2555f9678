#include "platform/ui/EventTrigger.h"

namespace ui {

bool EventTrigger::PointerDown() {
  if (!isActiveAndEnabled() || gameObject().IsPendingDestroy()) return false;
  pressed_ = true;
  onPointerDown.Invoke();
  return true;
}

bool EventTrigger::PointerUp() {
  if (!isActiveAndEnabled() || gameObject().IsPendingDestroy()) return false;
  pressed_ = false;
  onPointerUp.Invoke();
  return true;
}

}  // namespace ui
