#pragma once
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace ui {

enum class EventTriggerType { PointerDown, PointerUp, Drag, EndDrag };

// One pointer event: where the finger is, in screen pixels, and whether a widget has taken it
// (a steering wheel marks its touches used so nothing under it reacts).
struct PointerEventData {
  engine::Vector2 position{};
  bool used = false;
  void Use() { used = true; }
};

// What a widget implements to hear pointer events sent to its object.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
};

// A widget that a front end sets to a value by a drag of its own shape (a steering wheel
// turns along an arc): the screen points the finger passes, the first where it presses, the
// others one a frame. Widgets without it are dragged straight sideways from their centre.
class DragTarget {
 public:
  virtual ~DragTarget() = default;
  virtual std::vector<engine::Vector2> DragPath(float value) const = 0;
};

// Hands the event to every active and enabled handler on the object, in component order.
// True when at least one heard it.
bool SendPointerEvent(engine::GameObject& target, EventTriggerType type, PointerEventData& data);

}  // namespace ui
