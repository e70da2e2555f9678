#pragma once
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace ui {

// A handle position 0..1 and the handle's size 0..1 of the track.
class Scrollbar : public Selectable {
 public:
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float size() const { return size_; }
  void SetSize(float s);

 private:
  float value_ = 0;
  float size_ = 0.2f;
};

}  // namespace ui
