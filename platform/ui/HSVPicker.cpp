/*
 * Keeps one colour in two forms, RGB with alpha and the three HSV handles. Both setters store the
 * handles first and then hand the colour to Change, which drops equal colours and raises the event
 * for the rest.
 */
#include "platform/ui/HSVPicker.h"

#include <algorithm>
#include <cmath>

namespace ui {

engine::Color HSVPicker::HSVToRGB(float h, float s, float v, float a) {
  h = engine::Mathf::Clamp01(h);
  s = engine::Mathf::Clamp01(s);
  v = engine::Mathf::Clamp01(v);
  // Hue 1 is the same red as hue 0, so it wraps and the sector stays within 0 to 5. A hue of 0.5
  // gives scaled 3 and f 0, so full s and v yield {0, 1, 1}.
  const float scaled = (h >= 1 ? 0 : h) * 6;
  const int sector = static_cast<int>(std::floor(scaled));
  const float f = scaled - static_cast<float>(sector);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p, a};
    case 1: return {q, v, p, a};
    case 2: return {p, v, t, a};
    case 3: return {p, q, v, a};
    case 4: return {t, p, v, a};
    default: return {v, p, q, a};
  }
}

void HSVPicker::RGBToHSV(engine::Color c, float* h, float* s, float* v) {
  const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  const float d = mx - mn;
  float hue = 0;
  if (d > 0) {
    if (mx == c.r) {
      hue = std::fmod((c.g - c.b) / d, 6.0f);
    } else if (mx == c.g) {
      hue = (c.b - c.r) / d + 2;
    } else {
      hue = (c.r - c.g) / d + 4;
    }
    hue /= 6;
    // Red with more blue than green comes out negative: {1, 0, 1} gives -1 / 6, which becomes 5 /
    // 6.
    if (hue < 0) hue += 1;
  }
  *h = hue;
  *s = mx > 0 ? d / mx : 0;
  *v = mx;
}

void HSVPicker::Change(engine::Color color) {
  if (color == color_) return;
  color_ = color;
  onValueChanged.Invoke(color_);
}

void HSVPicker::AssignColor(engine::Color color) {
  RGBToHSV(color, &h_, &s_, &v_);
  Change(color);
}

void HSVPicker::AssignHSV(float h, float s, float v) {
  h_ = engine::Mathf::Clamp01(h);
  s_ = engine::Mathf::Clamp01(s);
  v_ = engine::Mathf::Clamp01(v);
  Change(HSVToRGB(h_, s_, v_, color_.a));
}

void HSVPicker::Start() { onValueChanged.Invoke(color_); }

}  // namespace ui
