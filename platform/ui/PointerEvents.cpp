/*
 * Delivers one pointer event to the handlers among an object's components, passing them the same
 * data, so a mark set by one is seen by the next.
 */
#include "platform/ui/PointerEvents.h"

#include "platform/engine/Component.h"

namespace ui {

bool SendPointerEvent(engine::GameObject& target, EventTriggerType type, PointerEventData& data) {
  if (target.IsPendingDestroy()) return false;
  // A handler may add components while it runs; those hear the next event.
  std::vector<engine::Component*> components;
  for (const auto& c : target.Components()) components.push_back(c.get());
  bool heard = false;
  for (engine::Component* c : components) {
    auto* handler = dynamic_cast<PointerHandler*>(c);
    // Tested at each handler's turn, so one that an earlier handler disabled is skipped and does
    // not count as having heard.
    if (!handler || !c->isActiveAndEnabled()) continue;
    heard = true;
    switch (type) {
      case EventTriggerType::PointerDown: handler->OnPointerDown(data); break;
      case EventTriggerType::PointerUp: handler->OnPointerUp(data); break;
      case EventTriggerType::Drag: handler->OnDrag(data); break;
      case EventTriggerType::EndDrag: handler->OnEndDrag(data); break;
    }
  }
  return heard;
}

}  // namespace ui
