#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ui {

// The layout box of a widget. The anchored position is the object's local position in its
// parent's plane; the size is the box's width and height.
class RectTransform : public engine::Component {
 public:
  engine::Vector2 sizeDelta{100, 100};

  engine::Vector2 anchoredPosition() const {
    const engine::Vector3& p = transform().localPosition;
    return {p.x, p.y};
  }
  void SetAnchoredPosition(engine::Vector2 p) {
    transform().localPosition.x = p.x;
    transform().localPosition.y = p.y;
  }
  float height() const { return sizeDelta.y; }
  float width() const { return sizeDelta.x; }
};

}  // namespace ui
