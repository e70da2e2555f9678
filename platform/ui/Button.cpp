/*
 * A press raises onClick only while interactable and not pending destruction.
 */
#include "platform/ui/Button.h"

namespace ui {

bool Button::Press() {
  if (!IsInteractable() || gameObject().IsPendingDestroy()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace ui
