/*
 * The single-axis setters and the drag all end in SetNormalizedPosition, which bounds both axes,
 * stores them and then notifies.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

namespace ui {
namespace {
float Unit(float v) { return std::isnan(v) ? 0.0f : engine::Mathf::Clamp01(v); }
}  // namespace

// The new position is stored before the event, so a listener reading it back gets the current one.
void ScrollRect::SetNormalizedPosition(engine::Vector2 p) {
  const engine::Vector2 next{Unit(p.x), Unit(p.y)};
  if (next == position_) return;
  position_ = next;
  onValueChanged.Invoke(position_);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, position_.y}); }

void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({position_.x, y}); }

void ScrollRect::Drag(engine::Vector2 p) {
  if (!isActiveAndEnabled()) return;
  SetNormalizedPosition({horizontal ? p.x : position_.x, vertical ? p.y : position_.y});
}

}  // namespace ui
