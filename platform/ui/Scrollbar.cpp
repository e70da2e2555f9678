/*
 * Keeps the handle's position and size within 0..1; only SetValue notifies, and only on a change.
 */
#include "platform/ui/Scrollbar.h"

#include <cmath>

namespace ui {
namespace {
// NaN is replaced first, as it would never compare equal in SetValue.
float Unit(float v) { return std::isnan(v) ? 0.0f : engine::Mathf::Clamp01(v); }
}  // namespace

void Scrollbar::SetValue(float v) {
  const float next = Unit(v);
  if (next == value_) return;
  value_ = next;
  onValueChanged.Invoke(value_);
}

void Scrollbar::SetValueWithoutNotify(float v) { value_ = Unit(v); }

void Scrollbar::SetSize(float s) { size_ = Unit(s); }

}  // namespace ui
