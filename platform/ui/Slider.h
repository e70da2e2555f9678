#pragma once
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace ui {

// A value between minValue and maxValue, whole numbers when asked. Setting a value clamps
// (and rounds) it and raises onValueChanged only when the value changed.
class Slider : public Selectable {
 public:
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  // Each re-clamps the value (with notification), as the range changed.
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool whole);

  // The value as 0..1 of the range (0 when the range is empty).
  float normalizedValue() const;

  // A player's drag to a value; nothing when not interactable.
  bool Drag(float v);

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;

  float value_ = 0;
  float min_ = 0;
  float max_ = 1;
  bool whole_ = false;
};

}  // namespace ui
