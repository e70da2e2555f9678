#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace ui {

// The layout box of a widget. The anchored position is the object's local position in its
// parent's plane, the pivot's place; the size is the box's width and height. The anchors
// (fractions of the parent's box) and the pivot (a fraction of this box) are kept for the
// layout and for turning the box into screen points.
class RectTransform : public engine::Component {
 public:
  engine::Vector2 sizeDelta{100, 100};
  engine::Vector2 anchorMin{0.5f, 0.5f};
  engine::Vector2 anchorMax{0.5f, 0.5f};
  engine::Vector2 pivot{0.5f, 0.5f};

  // The box around the pivot, in the object's own plane.
  engine::Rect rect() const {
    return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
  }
  // The box's centre as a screen point, for a widget on a screen-space canvas.
  engine::Vector2 ScreenCenter() const {
    const engine::Vector3 p = transform().position();
    return {p.x + (0.5f - pivot.x) * sizeDelta.x, p.y + (0.5f - pivot.y) * sizeDelta.y};
  }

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
