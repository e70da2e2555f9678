/*
 * Holds a value inside a range that may change under it: setters, range changes and drags pass
 * through Set, which clamps, stores, then notifies if asked.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace ui {

float Slider::Clamp(float v) const {
  if (std::isnan(v)) v = min_;
  // The ends may be given reversed, while std::clamp needs the lower one first.
  const float lo = std::min(min_, max_);
  const float hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  if (whole_) v = static_cast<float>(engine::Mathf::RoundToInt(v));
  return v;
}

void Slider::Set(float v, bool notify) {
  const float next = Clamp(v);
  if (next == value_) return;
  value_ = next;
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
  if (v == min_) return;
  min_ = v;
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  if (v == max_) return;
  max_ = v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  if (whole == whole_) return;
  whole_ = whole;
  Set(value_, true);
}

// A reversed range works too: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
float Slider::normalizedValue() const {
  if (max_ == min_) return 0;
  return engine::Mathf::Clamp01((value_ - min_) / (max_ - min_));
}


bool Slider::Drag(float v) {
  if (!IsInteractable()) return false;
  SetValue(v);
  return true;
}

}  // namespace ui
