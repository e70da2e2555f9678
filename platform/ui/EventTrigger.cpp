#include "platform/ui/EventTrigger.h"

namespace ui {

EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType eventID) {
  Entry& entry = triggers.emplace_back();
  entry.eventID = eventID;
  return entry;
}

bool EventTrigger::PointerDown() {
  PointerEventData data;
  return SendPointerEvent(gameObject(), EventTriggerType::PointerDown, data);
}

void EventTrigger::OnPointerDown(PointerEventData& data) {
  pressed_ = true;
  onPointerDown.Invoke();
  Run(EventTriggerType::PointerDown, data);
}

void EventTrigger::OnPointerUp(PointerEventData& data) {
  pressed_ = false;
  onPointerUp.Invoke();
  Run(EventTriggerType::PointerUp, data);
}

void EventTrigger::Run(EventTriggerType type, PointerEventData& data) {
  // Entries added by a callback join from the next event; the table may grow meanwhile, so
  // walk it by index up to its size at the start.
  const size_t count = triggers.size();
  for (size_t i = 0; i < count && i < triggers.size(); ++i) {
    if (triggers[i].eventID != type) continue;
    const Event<PointerEventData&> callback = triggers[i].callback;
    callback.Invoke(data);
  }
}

}  // namespace ui
