#pragma once
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Event.h"
#include "platform/engine/Component.h"

namespace ui {

// A scroll view: its content and the normalized scroll position, 0..1 on each axis
// (horizontal 0 the left end, vertical 0 the bottom). Setting a position raises
// onValueChanged with both positions when it changed.
class ScrollRect : public engine::Component {
 public:
  engine::Ref<engine::GameObject> content;
  bool horizontal = true;
  bool vertical = true;
  Event<engine::Vector2> onValueChanged;

  float horizontalNormalizedPosition() const { return position_.x; }
  float verticalNormalizedPosition() const { return position_.y; }
  engine::Vector2 normalizedPosition() const { return position_; }
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);
  void SetNormalizedPosition(engine::Vector2 p);

  // A player's drag to a position; an axis that does not scroll keeps its position.
  void Drag(engine::Vector2 p);

 private:
  engine::Vector2 position_{0, 1};
};

}  // namespace ui
