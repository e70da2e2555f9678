#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/Event.h"

namespace ui {

// A colour picker by hue, saturation and value (each 0..1) with an alpha. Every change of the
// colour raises onValueChanged with the new colour; the picker also reports its colour once
// when it first becomes active, so listeners added before then hear the starting colour.
class HSVPicker : public engine::Component {
 public:
  Event<engine::Color> onValueChanged;

  engine::Color CurrentColor() const { return color_; }
  float H() const { return h_; }
  float S() const { return s_; }
  float V() const { return v_; }

  // Sets the colour (and the HSV handles from it); raises the event when the colour changed.
  void AssignColor(engine::Color color);
  // A player's move of a handle (values clamped to 0..1); raises the event on a change.
  void AssignHSV(float h, float s, float v);

  void Start() override;

  static engine::Color HSVToRGB(float h, float s, float v, float a = 1);
  static void RGBToHSV(engine::Color c, float* h, float* s, float* v);

 private:
  void Change(engine::Color color);

  engine::Color color_ = engine::Color::White();
  float h_ = 0, s_ = 0, v_ = 1;
};

}  // namespace ui
