#include "app/window/ControlDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/paint/Texture.h"
#include "platform/ui/HSVPicker.h"
#include "platform/ui/Slider.h"

namespace app {
namespace {

using engine::Color;
using engine::Rect;

constexpr Color kInk{0.96f, 0.97f, 0.98f, 1};
constexpr Color kMuted{0.62f, 0.67f, 0.76f, 1};
constexpr Color kEdgeDark{0.05f, 0.06f, 0.1f, 1};

float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

Rect Grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

class Painter {
 public:
  Painter(const InterfaceBox& b, std::vector<render::Item2D>& items) : b_(b), items_(items) {}

  render::Quad2D& Quad(const Rect& rect, Color colour) {
    render::Quad2D q;
    q.rect = rect;
    q.colour = {colour.r, colour.g, colour.b, colour.a * b_.alpha};
    q.clip = b_.clip;
    items_.emplace_back(std::move(q));
    return std::get<render::Quad2D>(items_.back());
  }

  // A disc from strips, each as wide as the circle at its middle.
  void Disc(float cx, float cy, float radius, Color colour) {
    constexpr int kStrips = 16;
    const float h = 2 * radius / kStrips;
    for (int i = 0; i < kStrips; ++i) {
      const float mid = -radius + h * (static_cast<float>(i) + 0.5f);
      const float half = std::sqrt(std::max(0.0f, radius * radius - mid * mid));
      Quad({cx - half, cy + mid - h / 2 - 0.5f, 2 * half, h + 1}, colour);
    }
  }

  void Text(const Rect& rect, std::string text, float fontSize, Color colour, render::TextAlign align,
            bool bold = false) {
    render::Text2D t;
    t.rect = rect;
    t.text = std::move(text);
    t.fontSize = std::max(fontSize, kMinTextPixels);
    t.leastFontSize = kMinTextPixels;
    t.colour = {colour.r, colour.g, colour.b, colour.a * b_.alpha};
    t.bold = bold;
    t.align = align;
    t.wrap = false;
    t.clip = b_.clip;
    // A dark shadow keeps a light figure readable over the 3D world.
    render::Text2D shadow = t;
    const float by = std::max(1.0f, t.fontSize / 14);
    shadow.rect.x += by;
    shadow.rect.y += by;
    shadow.colour = {0, 0, 0, t.colour.a * 0.6f};
    items_.emplace_back(std::move(shadow));
    items_.emplace_back(std::move(t));
  }

 private:
  const InterfaceBox& b_;
  std::vector<render::Item2D>& items_;
};

// The picker's pictures, made once: the hue bar, and the saturation-value square of each of a
// few dozen hues (the nearest one is shown under the handle's true colour).
constexpr int kPickerSide = 32;
constexpr int kPickerHues = 48;

std::uint8_t Byte(float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); }

std::shared_ptr<const paint::Texture> HueBar() {
  static const std::shared_ptr<const paint::Texture> bar = [] {
    auto t = std::make_shared<paint::Texture>("PickerHue", 1, 96);
    for (int y = 0; y < t->height; ++y) {
      const Color c = ui::HSVPicker::HSVToRGB((static_cast<float>(y) + 0.5f) / static_cast<float>(t->height), 1, 1);
      t->pixels.insert(t->pixels.end(), {Byte(c.r), Byte(c.g), Byte(c.b)});
    }
    return t;
  }();
  return bar;
}

std::shared_ptr<const paint::Texture> SaturationValueSquare(float hue) {
  static std::vector<std::shared_ptr<const paint::Texture>> squares(kPickerHues);
  const int index = static_cast<int>(std::lround(std::clamp(hue, 0.0f, 1.0f) * kPickerHues)) % kPickerHues;
  auto& square = squares[static_cast<size_t>(index)];
  if (!square) {
    auto t = std::make_shared<paint::Texture>("PickerSquare", kPickerSide, kPickerSide);
    const float h = static_cast<float>(index) / kPickerHues;
    for (int y = 0; y < kPickerSide; ++y) {
      for (int x = 0; x < kPickerSide; ++x) {
        const float sat = static_cast<float>(x) / (kPickerSide - 1), val = 1 - static_cast<float>(y) / (kPickerSide - 1);
        const Color c = ui::HSVPicker::HSVToRGB(h, sat, val);
        t->pixels.insert(t->pixels.end(), {Byte(c.r), Byte(c.g), Byte(c.b)});
      }
    }
    square = std::move(t);
  }
  return square;
}

struct Readout {
  std::string_view slider;
  const char* unit;
  float scale;   // the figure per slider unit
  int decimals;
};

// Camber is an angle in degrees; the ride height a length in metres, shown in centimetres.
constexpr Readout kReadouts[] = {
    {"CamberFrontSlider", "\xC2\xB0", 1, 1},  {"CamberRearSlider", "\xC2\xB0", 1, 1},
    {"FrontHeightSlider", " cm", 100, 0},     {"RearHeightSlider", " cm", 100, 0},
    {"ReflectionSlider", "", 1, 2},
};

std::string Figure(float value, const Readout& r, bool sign) {
  char text[32];
  const float v = value * r.scale;
  std::snprintf(text, sizeof text, sign && v > 0 ? "+%.*f%s" : "%.*f%s", r.decimals, v == 0 ? 0.0f : v, r.unit);
  return text;
}

}  // namespace

void DrawPicker(const InterfaceBox& b, const ui::HSVPicker& picker, std::vector<render::Item2D>& items) {
  Painter p(b, items);
  const PickerParts parts = PickerPartsOf(b.rect);
  p.Quad(Grown(parts.square, 1), kEdgeDark);
  p.Quad(parts.square, Color::White()).texture = SaturationValueSquare(picker.H());
  p.Quad(Grown(parts.hue, 1), kEdgeDark);
  p.Quad(parts.hue, Color::White()).texture = HueBar();
  const Color colour = picker.CurrentColor();
  const Color opaque{colour.r, colour.g, colour.b, 1};
  // The square's handle: a ring filled with the colour; the bar's: a light band across it.
  const float radius = std::max(5.0f, parts.square.width * 0.045f);
  const float sx = parts.square.x + picker.S() * parts.square.width, sy = parts.square.y + (1 - picker.V()) * parts.square.height;
  p.Disc(sx, sy, radius + 1, kEdgeDark);
  p.Disc(sx, sy, radius, Luminance(opaque) > 0.6f ? kEdgeDark : kInk);
  p.Disc(sx, sy, radius * 0.62f, opaque);
  const float hy = parts.hue.y + picker.H() * parts.hue.height;
  const float grip = std::max(4.0f, parts.hue.width * 0.3f);
  p.Quad({parts.hue.x - 3, hy - grip / 2 - 1, parts.hue.width + 6, grip + 2}, kEdgeDark);
  p.Quad({parts.hue.x - 2, hy - grip / 2, parts.hue.width + 4, grip}, kInk);
  if (parts.swatch.width <= 4) return;
  p.Quad(Grown(parts.swatch, 2), kInk);
  p.Quad(parts.swatch, opaque);
  char code[8];
  std::snprintf(code, sizeof code, "#%02X%02X%02X", Byte(colour.r), Byte(colour.g), Byte(colour.b));
  const float font = std::clamp(parts.swatch.width * 0.24f, kMinTextPixels, 20.0f);
  p.Text({parts.swatch.x - parts.swatch.width * 0.4f, parts.swatch.y + parts.swatch.height + 4, parts.swatch.width * 1.8f,
          font * 1.5f},
         code, font, kMuted, render::TextAlign::Center);
}

void DrawSliderReadout(const InterfaceBox& b, const ui::Slider& slider, std::vector<render::Item2D>& items) {
  const Readout* readout = nullptr;
  for (const Readout& r : kReadouts) {
    if (b.object->name == r.slider) readout = &r;
  }
  if (!readout || IsVertical(b.rect)) return;
  Painter p(b, items);
  const Rect& r = b.rect;
  const float font = std::clamp(r.height * 0.5f, kMinTextPixels, 24.0f), small = std::max(kMinTextPixels, font * 0.72f);
  const bool sign = slider.minValue() < 0;
  // Over the track's right end, and the ends of its range under it.
  p.Text({r.x + r.width * 0.5f, r.y - font * 1.45f, r.width * 0.5f, font * 1.4f}, Figure(slider.value(), *readout, sign),
         font, kInk, render::TextAlign::Right, true);
  p.Text({r.x, r.y + r.height, r.width * 0.4f, small * 1.4f}, Figure(slider.minValue(), *readout, sign), small, kMuted,
         render::TextAlign::Left);
  p.Text({r.x + r.width * 0.6f, r.y + r.height, r.width * 0.4f, small * 1.4f}, Figure(slider.maxValue(), *readout, sign),
         small, kMuted, render::TextAlign::Right);
}

}  // namespace app
