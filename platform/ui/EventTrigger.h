#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/Event.h"
#include "platform/ui/PointerEvents.h"

namespace ui {

// The touch event table of an object (the pedals, held buttons and steering wheel of the
// driving screens). Entries can be added at run time; each pointer event calls the entries of
// its kind in order, after the plain down and up events. Front ends and tests send events
// through SendPointerEvent (or PointerDown); nothing happens unless the trigger
// is active and enabled. Deactivation while held releases it without an event.
class EventTrigger : public engine::Component, public PointerHandler {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerDown;
    Event<PointerEventData&> callback;
  };

  Event<> onPointerDown;
  Event<> onPointerUp;
  std::vector<Entry> triggers;

  // A new entry at the end of the table; add listeners to its callback.
  Entry& AddEntry(EventTriggerType eventID);

  bool isPressed() const { return pressed_; }
  // A press at no particular point.
  bool PointerDown();

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override { Run(EventTriggerType::Drag, data); }
  void OnEndDrag(PointerEventData& data) override { Run(EventTriggerType::EndDrag, data); }

  void OnDisable() override { pressed_ = false; }

 private:
  void Run(EventTriggerType type, PointerEventData& data);

  bool pressed_ = false;
};

}  // namespace ui
