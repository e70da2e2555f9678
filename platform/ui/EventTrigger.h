#pragma once
#include "platform/engine/Component.h"
#include "platform/ui/Event.h"

namespace ui {

// Pointer down and up on an object (the pedals and held buttons of the driving screens).
// Front ends and tests call PointerDown and PointerUp; both do nothing unless the trigger
// is active and enabled. Deactivation while held releases it without an event.
class EventTrigger : public engine::Component {
 public:
  Event<> onPointerDown;
  Event<> onPointerUp;

  bool isPressed() const { return pressed_; }
  bool PointerDown();
  bool PointerUp();

  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace ui
