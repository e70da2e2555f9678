/*
 * Draws the driving controls, the dials, the tutorial's ring, the side panel, the colour picker
 * and the sliders' figures as quads and texts appended to a list. The public functions recognise
 * an object by an enabled component or by its name, then paint from its box, mostly through
 * Painter, which applies the box's opacity and clip. Later items lie over earlier ones, so a
 * control goes shadow first, then plate, then marks and words. The control and decoration
 * functions answer whether what they drew stands for the object.
 */
#include "app/window/ControlDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "app/window/Theme.h"
#include "driving/MyRCC_UIJoystick.h"
#include "driving/MyRCC_UISteeringWheelController.h"
#include "driving/ParkGearControl.h"
#include "driving/UIGamePlay.h"
#include "driving/UIGamePlayTutorial.h"
#include "frame/UILoading.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/paint/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/MyRCC_UIController.h"
#include "platform/ui/HSVPicker.h"
#include "platform/ui/Slider.h"
#include "texts/LanguageManager.h"

namespace app {
namespace {

using engine::Color;
using engine::Rect;

using theme::Role;
// These three are read from the theme once, when the program starts, while the functions below ask
// the theme each time they draw.
const Color kInk = theme::Colour(Role::Text);
const Color kMuted = theme::Colour(Role::Muted);
const Color kEdgeDark = theme::Colour(Role::Shadow);

// A word from the text table; empty where no table is alive.
const std::string& TableWord(std::string_view entry) {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string kNone;
  const LanguageManager* table = LanguageManager::Instance.get();
  return table ? table->Text(entry) : kNone;
}

// Green weighs most: pure green gives 0.7152 and pure blue 0.0722. DrawPicker uses it to choose a
// dark or a light ring round a colour.
float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The centre stays where it is: {10, 10, 20, 20} grown by 2 is {8, 8, 24, 24}.
Rect Grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// Appends items for one box to the caller's list. It holds references to both, so it must not
// outlive either; it keeps nothing else, and a new one is made for each drawing.
class Painter {
 public:
  Painter(const InterfaceBox& b, std::vector<render::Item2D>& items) : b_(b), items_(items) {}

  // The reference points into the vector, and the next append may move its storage. Callers set
  // softness, border, rotation or texture on it at once, before they draw anything else.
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
    // For a radius of 8 each strip is 1 high; the first has its middle at -7.5 and a half width of
    // sqrt(64 - 56.25), about 2.8.
    constexpr int kStrips = 16;
    const float h = 2 * radius / kStrips;
    for (int i = 0; i < kStrips; ++i) {
      const float mid = -radius + h * (static_cast<float>(i) + 0.5f);
      const float half = std::sqrt(std::max(0.0f, radius * radius - mid * mid));
      // Half a pixel is added above and below, so neighbouring strips overlap and no seam shows
      // between them.
      Quad({cx - half, cy + mid - h / 2 - 0.5f, 2 * half, h + 1}, colour);
    }
  }

  render::Quad2D& Shape(const Rect& rect, Color colour, float radius, float topLight = 0) {
    render::Quad2D& q = Quad(rect, colour);
    q.radius = radius;
    q.topLight = topLight;
    return q;
  }
  void Ring(const Rect& rect, Color colour, float radius, float width) {
    // The fill is left all but invisible, so only the border is seen and what lies inside the ring
    // shows through.
    render::Quad2D& q = Quad(rect, {colour.r, colour.g, colour.b, 0.001f});
    q.radius = radius;
    q.borderWidth = width;
    q.border = {colour.r, colour.g, colour.b, colour.a * b_.alpha};
  }
  void Icon(const Rect& rect, char32_t glyph, float pixels, Color colour) {
    render::Text2D t;
    t.rect = rect;
    t.text = theme::Glyph(glyph);
    // Unlike Label and Text, an icon is not raised to the least text size: it takes exactly the
    // pixels its caller worked out from the box.
    t.fontSize = pixels;
    t.colour = {colour.r, colour.g, colour.b, colour.a * b_.alpha};
    t.wrap = false;
    t.clip = b_.clip;
    t.icon = true;
    items_.emplace_back(std::move(t));
  }
  void Label(const Rect& rect, std::string text, float fontSize, Color colour, bool bold = true) {
    render::Text2D t;
    t.rect = rect;
    t.text = std::move(text);
    // The asked size is raised to the least readable one, and leastFontSize is set to the same
    // floor. A caller's small scale therefore can't make words smaller than kMinTextPixels.
    t.fontSize = std::max(fontSize, kMinTextPixels);
    t.leastFontSize = kMinTextPixels;
    t.colour = {colour.r, colour.g, colour.b, colour.a * b_.alpha};
    t.bold = bold;
    t.wrap = false;
    t.clip = b_.clip;
    t.tabularFigures = true;
    items_.emplace_back(std::move(t));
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
    t.tabularFigures = true;
    // A dark shadow keeps a light figure readable over the 3D world.
    render::Text2D shadow = t;
    // The offset grows with the letters: 1 pixel up to a size of 14, 2 pixels at 28.
    const float by = std::max(1.0f, t.fontSize / 14);
    shadow.rect.x += by;
    shadow.rect.y += by;
    shadow.colour = {0, 0, 0, t.colour.a * 0.6f};
    // The shadow is a copy taken after every field was set, so it wraps and aligns as the text
    // does; it must go in first to lie under it.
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
// Each step is 1/48 of the hue circle, or 7.5 degrees, so the square shown is at most 3.75 degrees
// from the true hue.
constexpr int kPickerHues = 48;

// Clamping comes before the rounding, so a component outside 0 to 1 can't wrap round in the byte:
// 0.5 gives 128, and 1.2 gives 255.
std::uint8_t Byte(float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); }

std::shared_ptr<const paint::Texture> HueBar() {
  static const std::shared_ptr<const paint::Texture> bar = [] {
    // One pixel wide and 96 high, built on the first call and shared from then on. Hue grows with
    // the row, which is the direction DrawPicker moves the grip in.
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
  // The hue is a circle, so the remainder brings its end back to the start: a hue of 1 rounds to
  // 48 and takes square 0, the same red as hue 0.
  const int index = static_cast<int>(std::lround(std::clamp(hue, 0.0f, 1.0f) * kPickerHues)) % kPickerHues;
  auto& square = squares[static_cast<size_t>(index)];
  // Each square is made when its hue is first shown and kept for the rest of the run, so dragging
  // along the hue bar builds at most 48 of them.
  if (!square) {
    auto t = std::make_shared<paint::Texture>("PickerSquare", kPickerSide, kPickerSide);
    const float h = static_cast<float>(index) / kPickerHues;
    for (int y = 0; y < kPickerSide; ++y) {
      for (int x = 0; x < kPickerSide; ++x) {
        // Dividing by side - 1 makes the outer pixels reach exactly 0 and 1. Value falls as the
        // row grows, so full brightness is in row 0, in step with the handle's 1 - V in
        // DrawPicker.
        const float sat = static_cast<float>(x) / (kPickerSide - 1), val = 1 - static_cast<float>(y) / (kPickerSide - 1);
        const Color c = ui::HSVPicker::HSVToRGB(h, sat, val);
        t->pixels.insert(t->pixels.end(), {Byte(c.r), Byte(c.g), Byte(c.b)});
      }
    }
    square = std::move(t);
  }
  return square;
}

// How one slider's value is written. DrawSliderReadout finds the entry by the object's name, and a
// slider not in the table gets no figures.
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
  // With a scale of 100, no decimals and the sign asked for, 0.053 becomes "+5 cm". Zero takes no
  // plus, and the comparison turns a negative zero into a plain one, so it isn't printed with a
  // minus.
  std::snprintf(text, sizeof text, sign && v > 0 ? "+%.*f%s" : "%.*f%s", r.decimals, v == 0 ? 0.0f : v, r.unit);
  return text;
}

// Finds the first component that is a T, or derived from it, and is active and enabled. A disabled
// component counts as absent, so the callers go on to their next test.
template <class T>
const T* EnabledOn(const engine::GameObject& o) {
  for (const auto& c : o.Components()) {
    if (auto* t = dynamic_cast<const T*>(c.get()); t && c->isActiveAndEnabled()) return t;
  }
  return nullptr;
}

// Straight blending of all four channels: 0 gives a, 1 gives b, and 0.35, used for held plates,
// goes about a third of the way. The share is not clamped.
Color Mixed(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t}; }

// A pedal: a rounded plate with its treads across, lit from the foot as far as it is pressed,
// and its word at the foot.
void DrawPedal(Painter& p, const InterfaceBox& b, const std::string& word, float pressedShare, bool held) {
  const Rect& r = b.rect;
  const float s = b.canvasScale, radius = theme::Sizes().radius * s;
  // The same plate, 5 units lower and blurred, put in before the plate itself so that only its
  // lower edge and soft rim show.
  p.Shape({r.x, r.y + 5 * s, r.width, r.height}, theme::Colour(Role::Shadow), radius).softness = 10 * s;
  Color plate = theme::Colour(Role::Panel);
  if (held) plate = Mixed(plate, theme::Colour(Role::Primary), 0.35f);
  render::Quad2D& q = p.Shape(r, plate, radius, 0.3f);
  q.borderWidth = std::max(1.0f, 1.5f * s);
  q.border = theme::Colour(Role::CardEdge);
  // The word takes 28% of the plate, up to 40 units, but never less than the smallest text needs.
  // A plate 100 high at a scale of 1 gives it 28 if that floor is lower.
  const float labelHeight = std::max(kMinTextPixels * 1.6f, std::min(r.height * 0.28f, 40 * s));
  const Rect treads{r.x + r.width * 0.16f, r.y + r.height * 0.12f, r.width * 0.68f, r.height - labelHeight - r.height * 0.12f};
  // About one tread for every 22 units of height, held between 2 and 6: a space of 60 gives 2, and
  // 150 gives 6. The inner maximum keeps the divisor from reaching zero.
  const int count = std::clamp(static_cast<int>(treads.height / std::max(1.0f, 22 * s)), 2, 6);
  for (int i = 0; i < count; ++i) {
    const float y = treads.y + treads.height * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    // Counted from the foot. With four treads the thresholds from top to bottom are 0.875, 0.625,
    // 0.375 and 0.125, so a share of 0.5 lights the lower two. The comparison is strict: 0 lights
    // none and 1 lights them all.
    const bool lit = 1 - (static_cast<float>(i) + 0.5f) / static_cast<float>(count) < pressedShare;
    const float h = std::max(2.0f, 4 * s);
    p.Shape({treads.x, y - h / 2, treads.width, h}, lit ? theme::Colour(Role::Primary) : theme::Colour(Role::Track), h / 2);
  }
  // At the labels' size where the plate has the room (the handbrake's is the shortest).
  p.Label({r.x + 4 * s, r.y + r.height - labelHeight, r.width - 8 * s, labelHeight}, word,
          std::clamp(labelHeight * 0.72f, kMinTextPixels, theme::Sizes().label * s), theme::Colour(Role::Text));
}

// A steering arrow: a plate with the arrow on it.
void DrawArrowKey(Painter& p, const InterfaceBox& b, bool left, bool held) {
  const Rect& r = b.rect;
  const float s = b.canvasScale, radius = theme::Sizes().radius * s;
  p.Shape({r.x, r.y + 5 * s, r.width, r.height}, theme::Colour(Role::Shadow), radius).softness = 10 * s;
  Color plate = theme::Colour(Role::Panel);
  if (held) plate = Mixed(plate, theme::Colour(Role::Primary), 0.35f);
  render::Quad2D& q = p.Shape(r, plate, radius, 0.3f);
  q.borderWidth = std::max(1.0f, 1.5f * s);
  q.border = theme::Colour(Role::CardEdge);
  // The arrow is sized from the shorter side, so it stays square and inside a plate of any shape.
  const float side = std::min(r.width, r.height) * 0.45f;
  p.Icon({r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side}, left ? 0xF060 : 0xF061, side,
         theme::Colour(Role::Text));
}

// The automatic lever: D at the top, P in the middle, R at the foot of a track, the knob where
// the lever stands, the letter of the chosen position on it.
void DrawLever(Painter& p, const InterfaceBox& b, const ui::Scrollbar& lever, bool held) {
  const Rect& r = b.rect;
  const float s = b.canvasScale, radius = theme::Sizes().radius * s;
  p.Shape({r.x, r.y + 5 * s, r.width, r.height}, theme::Colour(Role::Shadow), radius).softness = 10 * s;
  render::Quad2D& q = p.Shape(r, theme::Colour(Role::Panel), radius, 0.3f);
  q.borderWidth = std::max(1.0f, 1.5f * s);
  q.border = theme::Colour(Role::CardEdge);
  // The divisor leaves room for three letters: 0.7 of a slot is kept free at each end and the
  // stops are two slots apart, 3.4 in all. At a height of 340, if the width allows, the slot is
  // 100, the track runs from 70 to 270 and the letters stand 100 apart.
  const float slot = std::min(r.width * 0.7f, r.height / 3.4f);
  const float top = r.y + slot * 0.7f, bottom = r.y + r.height - slot * 0.7f;
  const Rect groove{r.x + r.width / 2 - 2 * s, top, 4 * s, bottom - top};
  p.Shape(groove, theme::Colour(Role::Track), 2 * s);
  const float value = std::clamp(lever.value(), 0.0f, 1.0f);
  // The result is used as an index into the letters, so it has to be 0, 1 or 2, in the order D, P,
  // R from the top.
  const int chosen = ParkGearControl::LeverPosition(value);
  const char* letters[] = {"D", "P", "R"};
  const float font = std::clamp(slot * 0.5f, kMinTextPixels, 30 * s);
  for (int i = 0; i < 3; ++i) {
    // The chosen letter is the knob's: drawn on the track too, its edge shows past the knob.
    if (i == chosen) continue;
    const float y = top + (bottom - top) * static_cast<float>(i) / 2;
    p.Label({r.x, y - slot / 2, r.width, slot}, letters[i], font, theme::Colour(Role::Muted));
  }
  // The knob follows the lever's exact value and can stand between two stops, while the letter on
  // it is that of the position chosen for that value.
  const float ky = top + (bottom - top) * value;
  const Rect knob{r.x + (r.width - slot * 1.2f) / 2, ky - slot * 0.42f, slot * 1.2f, slot * 0.84f};
  Color fill = theme::Colour(Role::Primary);
  if (held) fill = Mixed(fill, Color::White(), 0.2f);
  p.Shape(knob, fill, slot * 0.25f, 0.4f);
  p.Label(knob, letters[chosen], font, theme::Colour(Role::PrimaryInk));
}

// A steering wheel: rim, three spokes and hub, turned as far as the wheel is.
void DrawWheel(Painter& p, const InterfaceBox& b, float angle, bool held) {
  const Rect& r = b.rect;
  const float side = std::min(r.width, r.height), cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  const Color rim = held ? theme::Colour(Role::Primary) : theme::Colour(Role::Text);
  // The wheel is fitted to the shorter side and centred, so a box that isn't square still gives a
  // round wheel.
  p.Shape({cx - side / 2, cy - side / 2 + 4 * b.canvasScale, side, side}, theme::Colour(Role::Shadow), side / 2).softness =
      8 * b.canvasScale;
  p.Shape({cx - side / 2, cy - side / 2, side, side}, theme::Colour(Role::Backing), side / 2);
  p.Ring({cx - side * 0.46f, cy - side * 0.46f, side * 0.92f, side * 0.92f}, rim, side * 0.46f, side * 0.09f);
  // At an angle of 30 the spokes stand at 60, 180 and 300. Rotation counts counter-clockwise, as
  // in Spoke below, so taking the angle away turns the wheel clockwise as it grows.
  for (float spoke : {90.0f, 210.0f, 330.0f}) {
    render::Quad2D& q = p.Quad({cx, cy - side * 0.035f, side * 0.42f, side * 0.07f}, rim);
    q.rotationDegrees = spoke - angle;
    // The pivot is the middle of the bar's left end, which lies on the wheel's centre, so each bar
    // swings round the centre and not round its own middle.
    q.pivot = {0, 0.5f};
  }
  // The hub goes last to cover the place where the spokes meet.
  p.Shape({cx - side * 0.11f, cy - side * 0.11f, side * 0.22f, side * 0.22f}, rim, side * 0.11f);
}

// The joystick: a round pad with a groove across it and the knob where the stick is pushed
// (it steers sideways only), chevrons either side.
void DrawJoystick(Painter& p, const InterfaceBox& b, float input, bool held) {
  const Rect& r = b.rect;
  const float s = b.canvasScale, side = std::min(r.width, r.height);
  const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  p.Shape({cx - side / 2, cy - side / 2 + 4 * s, side, side}, theme::Colour(Role::Shadow), side / 2).softness = 8 * s;
  render::Quad2D& pad = p.Shape({cx - side / 2, cy - side / 2, side, side}, theme::Colour(Role::Panel), side / 2, 0.3f);
  pad.borderWidth = std::max(1.0f, 1.5f * s);
  pad.border = theme::Colour(Role::CardEdge);
  p.Shape({cx - side * 0.36f, cy - 3 * s, side * 0.72f, 6 * s}, theme::Colour(Role::Track), 3 * s);
  const float chevron = side * 0.14f;
  for (const bool left : {true, false}) {
    // The rectangle starts at its left edge, so the right chevron has its own width taken off to
    // mirror the left one.
    const float x = left ? cx - side * 0.44f : cx + side * 0.44f - chevron;
    p.Icon({x, cy - chevron / 2, chevron, chevron}, left ? 0xF053 : 0xF054, chevron, theme::Colour(Role::Muted));
  }
  const float knob = side * 0.4f;
  // Half the difference of the two sizes is the free travel: a pad of 200 with a knob of 80 moves
  // it 60 either way, and at full input its edge just touches the pad's. The clamp keeps it from
  // going further.
  const float kx = cx + std::clamp(input, -1.0f, 1.0f) * (side - knob) / 2;
  Color fill = theme::Colour(Role::Primary);
  if (held) fill = Mixed(fill, Color::White(), 0.2f);
  p.Shape({kx - knob / 2, cy - knob / 2, knob, knob}, fill, knob / 2, 0.4f);
}

// The first shown text under a button: its letter.
std::string LetterOf(const ui::Button* button) {
  // A missing button and one without a shown text both give an empty string, for which
  // DrawGearModeSwitch puts its own letter. Only direct children are looked at.
  if (!button) return {};
  for (const engine::Transform* child : button->gameObject().transform().Children()) {
    const auto* text = EnabledOn<ui::Text>(child->gameObject());
    if (text && child->gameObject().activeSelf()) return text->text;
  }
  return {};
}

// The gearbox's mode: a switch of two halves, automatic and manual, the one in use lit. The
// tree shows one button, the way to the other mode: a press anywhere on the switch takes it.
void DrawGearModeSwitch(Painter& p, const InterfaceBox& b, const ParkGearControl& gear, bool held) {
  const Rect& r = b.rect;
  const float s = b.canvasScale, radius = r.height / 2;
  p.Shape({r.x, r.y + 4 * s, r.width, r.height}, theme::Colour(Role::Shadow), radius).softness = 8 * s;
  render::Quad2D& q = p.Shape(r, theme::Colour(Role::Panel), radius, 0.3f);
  q.borderWidth = std::max(1.0f, 1.5f * s);
  q.border = theme::Colour(Role::CardEdge);
  const ui::Button* toAutomatic = gear.AutomaticGearButton.get();
  // The button in view leads away from the current mode, so the automatic button showing means
  // that manual is in use. Without that button the switch shows automatic.
  const bool manual = toAutomatic && toAutomatic->gameObject().activeInHierarchy();
  const std::string letters[] = {LetterOf(gear.AutomaticGearButton.get()), LetterOf(gear.ManuelGearButton.get())};
  // Both halves share what is left inside the padding: a switch 108 wide at a scale of 1 has two
  // cells of 50.
  const float pad = 4 * s, half = (r.width - 2 * pad) / 2;
  for (int i = 0; i < 2; ++i) {
    const Rect cell{r.x + pad + half * static_cast<float>(i), r.y + pad, half, r.height - 2 * pad};
    // Cell 0 is automatic and cell 1 manual, so exactly one of them is lit whatever the mode.
    const bool lit = (i == 1) == manual;
    if (lit) {
      Color fill = theme::Colour(Role::Card);
      if (held) fill = Mixed(fill, Color::White(), 0.15f);
      render::Quad2D& on = p.Shape(cell, fill, cell.height / 2, 0.3f);
      on.borderWidth = std::max(1.5f, 2 * s);
      on.border = theme::Colour(Role::Glow);
    }
    p.Label(cell, letters[i].empty() ? std::string(i ? "M" : "A") : letters[i], std::clamp(cell.height * 0.5f, kMinTextPixels, 28 * s),
            theme::Colour(lit ? Role::Text : Role::Muted));
  }
}

}  // namespace

// Draws a control in place of its own picture and answers true, or adds nothing and answers false.
// The kinds are tried in a fixed order, and the first match ends the search. `pressed` is the
// caller's word on a press; it is joined with the control's own state, so either of them lights
// it.
bool DrawDrivingControl(const InterfaceBox& b, bool pressed, std::vector<render::Item2D>& items) {
  const engine::GameObject& o = *b.object;
  Painter p(b, items);
  if (const auto* pedal = EnabledOn<vehicle::MyRCC_UIController>(o)) {
    const std::string& name = o.name;
    // Arrows and pedals carry the same component, so only the name tells them apart.
    if (name == "LeftButton" || name == "RightButton") {
      DrawArrowKey(p, b, name == "LeftButton", pedal->pressing || pressed);
      return true;
    }
    const bool gas = name.rfind("Gas", 0) == 0, brake = name.rfind("Brake", 0) == 0;
    // A controller with another name ends here, without being tried as a wheel, stick or lever.
    if (!gas && !brake && name != "handbrakeButton") return false;
    const bool held = pedal->pressing || pressed;
    const auto* slider = EnabledOn<ui::Slider>(o);
    // A slider on the pedal gives how far it is down; without one the pedal is either fully lit or
    // dark.
    const float share = slider ? slider->normalizedValue() : (held ? 1.0f : 0.0f);
    DrawPedal(p, b, TableWord(gas ? "GasText" : brake ? "BrakeText" : "HandbrakeText"), share, held);
    return true;
  }
  if (const auto* wheel = EnabledOn<MyRCC_UISteeringWheelController>(o)) {
    DrawWheel(p, b, wheel->steeringWheelAngle, wheel->isSteeringWheelPressed() || pressed);
    return true;
  }
  if (const auto* stick = EnabledOn<MyRCC_UIJoystick>(o)) {
    // A stick away from its centre is drawn as held even when no press is reported on it.
    DrawJoystick(p, b, stick->inputHorizontal(), pressed || stick->inputHorizontal() != 0);
    return true;
  }
  if (const engine::Transform* panel = o.transform().parent()) {
    const auto* gear = EnabledOn<ParkGearControl>(panel->gameObject());
    const auto* button = EnabledOn<ui::Button>(o);
    // The buttons are matched against the panel's own references, not by name, so other buttons in
    // the same panel are left to the caller.
    if (gear && button && (gear->ManuelGearButton.get() == button || gear->AutomaticGearButton.get() == button)) {
      DrawGearModeSwitch(p, b, *gear, pressed);
      return true;
    }
  }
  if (const auto* lever = EnabledOn<ui::Scrollbar>(o)) {
    // The tutorial lifts the lever out of its panel to ring it, and it stays there after.
    const engine::Transform* parent = o.transform().parent();
    const auto* gear = parent ? EnabledOn<ParkGearControl>(parent->gameObject()) : nullptr;
    // Inside a gear panel the bar must be the one the panel refers to; anywhere else only the name
    // can vouch for it.
    if (gear ? gear->gearScrollbar.get() != lever : o.name != "GearScrollbar") return false;
    DrawLever(p, b, *lever, pressed);
    return true;
  }
  return false;
}

// DrawDrivingDecoration asks this before it puts an icon in place of the words, so a name added
// here takes that same icon.
bool TextShownAsIcon(const engine::GameObject& object) { return object.name == "TargetDistanceText"; }

namespace {

// The needle at rest points to the dial's lower left and turns clockwise with the engine.
constexpr float kNeedleRestDegrees = -135;
// A tick every 1,000 rpm, as far as an engine turns.
constexpr float kDegreesPerThousandRpm = 1000.0f / 150;
// Nine ticks make eight steps, 0 to 8,000 rpm. At about 6.67 degrees a step they run from -135 to
// about -81.7 degrees.
constexpr int kTicks = 9;

// A thin bar along the dial's radius `clockwise` degrees from straight up, from `from` to `to`
// away from its centre.
void Spoke(Painter& p, float cx, float cy, float from, float to, float width, float clockwise, Color colour) {
  constexpr float kRadians = 3.14159265f / 180;
  // The bar is laid upright with its middle on the radius and then rotated. Sine gives x and minus
  // cosine gives y, since y grows downwards: at 90 degrees the middle lies straight to the right
  // of the centre.
  const float mid = (from + to) / 2;
  const float mx = cx + std::sin(clockwise * kRadians) * mid, my = cy - std::cos(clockwise * kRadians) * mid;
  render::Quad2D& q = p.Quad({mx - width / 2, my - (to - from) / 2, width, to - from}, colour);
  // Rotation counts counter-clockwise, hence the minus for a clockwise angle.
  q.rotationDegrees = -clockwise;
  q.radius = width / 2;
}

// Paints the whole dial, ring, ticks, needle and hub, from the needle's box alone. Everything is a
// share of the shorter side, with minimum widths so that thin parts don't vanish on a small gauge.
void DrawRevCounter(Painter& p, const InterfaceBox& b) {
  const Rect& r = b.rect;
  const float side = std::min(r.width, r.height);
  const float radius = side / 2;
  const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  p.Ring({cx - radius, cy - radius, side, side}, theme::Colour(Role::Muted), radius, std::max(1.0f, side * 0.04f));
  for (int i = 0; i < kTicks; ++i) {
    Spoke(p, cx, cy, radius * 0.72f, radius * 0.9f, std::max(1.0f, side * 0.035f),
          kNeedleRestDegrees + kDegreesPerThousandRpm * static_cast<float>(i), theme::Colour(Role::Text));
  }
  // The screen turns the needle's object by the engine's speed (counter-clockwise positive).
  float turned = engine::EulerAngles(b.object->transform().localRotation).z;
  // Brings the angle to within half a turn of zero: 350 becomes -10, and the needle stands at -135
  // + 10 = -125, ten degrees clockwise of rest.
  if (turned > 180) turned -= 360;
  // The negative start carries the needle a little past the centre, as a short tail on the far
  // side.
  Spoke(p, cx, cy, -radius * 0.12f, radius * 0.85f, std::max(1.5f, side * 0.06f), kNeedleRestDegrees - turned,
        theme::Colour(Role::Primary));
  p.Disc(cx, cy, std::max(1.5f, side * 0.08f), theme::Colour(Role::Primary));
}

}  // namespace

// Adds to or replaces an object of the driving screen, chosen by name. True means that what was
// drawn stands for the object; false is the answer both for names not handled here and where only
// an extra was added beside the object's own text.
bool DrawDrivingDecoration(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const std::string& name = b.object->name;
  Painter p(b, items);
  const Rect& r = b.rect;
  if (name == "StoryDescriptionText") {
    // The offer's card is titled with the story its goal belongs to, which the mission panel
    // names once accepted.
    const engine::Transform* card = b.object->transform().parent();
    // The screen is looked for two levels above the text, and each step may be missing. In that
    // case no title is drawn.
    const engine::Transform* root = card ? card->parent() : nullptr;
    const auto* screen = root ? EnabledOn<UIGamePlay>(root->gameObject()) : nullptr;
    const ui::Text* title = screen ? screen->ModeNameText.get() : nullptr;
    if (title && !title->text.empty()) {
      const float s = b.canvasScale;
      // The title starts 52 units above the description and is 44 high, which leaves 8 units
      // between them.
      p.Label({r.x, r.y - 52 * s, r.width, 44 * s}, title->text, 30 * s, theme::Colour(Role::Text));
    }
    return false;
  }
  if (name == "KMText") {
    // The speed's unit, as the shop's stats give it: a speed, not a distance.
    const engine::Transform* gauge = b.object->transform().parent();
    // The same name under another parent passes on and ends as not handled.
    if (gauge && gauge->gameObject().name == "Speedometer") {
      p.Label(r, TableWord("SpeedUnitText"), std::clamp(r.height * 0.62f, kMinTextPixels, 26 * b.canvasScale), theme::Colour(Role::Muted));
      return true;
    }
  }
  if (name == "GearCurrentText") {
    const float side = std::min(r.width, r.height);
    // A circle fitted to the shorter side, round the gear's figure, which is still the caller's to
    // draw.
    p.Ring({r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side}, theme::Colour(Role::Primary), side / 2,
           std::max(1.5f, side * 0.07f));
    return false;
  }
  if (name == "RPMNeedle") {
    DrawRevCounter(p, b);
    return true;
  }
  if (name == "CrashCountText") {
    const float side = std::min(r.height * 0.6f, 40 * b.canvasScale);
    // The icon begins 0.6 of its size to the left of the box, so its last 0.4 reaches into it.
    p.Icon({r.x - side * 0.6f, r.y + (r.height - side) / 2, side, side}, theme::icon::kWarning, side,
           theme::Colour(Role::Gold));
    return false;
  }
  if (TextShownAsIcon(*b.object)) {
    // The flag of the spot stands for the words.
    const float side = std::min({r.height * 0.7f, r.width, 40 * b.canvasScale});
    if (!b.behind) {
      // Over the world (a match has no top panel): on a backing as its distance beside it is.
      const float pad = theme::Sizes().backingPad * b.canvasScale, h = std::min(r.height + pad, side * 1.25f + pad);
      p.Shape({r.x + (r.width - h) / 2, r.y + (r.height - h) / 2, h, h}, theme::Colour(Role::Backing),
              std::min(h / 2, theme::Sizes().smallRadius * b.canvasScale));
    }
    p.Icon({r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side}, 0xF024, side, theme::Colour(Role::Money));
    return true;
  }
  return false;
}

// Rings the object the tutorial now asks for. At most one ring is added in a call: the first
// active tutorial with its arrow in view decides, and the search ends with it.
void DrawTutorialRing(const InterfaceLayout& layout, std::vector<render::Item2D>& items) {
  // The ring is drawn over everything: not over the loading cover, which hides the screen.
  if (const UILoading* loading = UILoading::Instance.get()) {
    const engine::GameObject* cover = loading->UILoadingContainer.get();
    if (cover && cover->activeInHierarchy()) return;
  }
  for (const InterfaceBox& b : layout.boxes()) {
    const auto* tutorial = EnabledOn<UIGamePlayTutorial>(*b.object);
    if (!tutorial || !tutorial->TutorialActive) continue;
    const engine::GameObject* arrow = tutorial->TutorialArrowBG.get();
    if (!arrow || !arrow->activeInHierarchy()) continue;
    for (const TutorialSteps& step : tutorial->tutorialSteps) {
      // Finished steps are passed over, so the first open one is the current step.
      if (step.isComplete) continue;
      const engine::GameObject* focus = step.UIObjectToFocus.get();
      const InterfaceBox* target = focus ? layout.Find(*focus) : nullptr;
      // If the current step's object has no box, no ring is drawn; going on would ring the target
      // of a later step.
      if (!target) break;
      Painter p(*target, items);
      const float grow = 8 * target->canvasScale;
      const Rect r = Grown(target->rect, grow);
      const float radius = std::min(r.width, r.height) / 2;
      // A faint wide border outside the ring. At a scale of 1 a target of 100 by 60 gives a ring
      // of 116 by 76 and a glow of 132 by 92.
      render::Quad2D& glow = p.Quad(Grown(r, grow), {1, 1, 1, 0.001f});
      glow.radius = radius + grow;
      glow.borderWidth = grow * 1.5f;
      glow.border = {theme::Colour(Role::Primary).r, theme::Colour(Role::Primary).g, theme::Colour(Role::Primary).b, 0.35f};
      glow.softness = grow;
      // The corner radius may not exceed half the shorter side, so a small target gets fully round
      // ends and a large one keeps rounded corners.
      p.Ring(r, theme::Colour(Role::Primary), std::min(radius, theme::Sizes().radius * target->canvasScale * 2),
             std::max(2.0f, 4 * target->canvasScale));
      break;
    }
    return;
  }
}

// Matches whole names only: a label whose name merely begins like one of these isn't taken.
bool IsControlLabel(std::string_view name) {
  for (std::string_view label : {"CamberFrontText", "CamberRearText", "FrontHeightText", "RearHeightText", "MainColorText",
                                 "OuterColorText", "ReflectionText", "SelectText"}) {
    if (name == label) return true;
  }
  return false;
}

// Paints a backing behind the controls on the right and returns its rectangle, or nothing when no
// box qualifies. It appends to the same list as the controls, so it has to run before them or it
// would cover them.
std::optional<Rect> DrawSidePanel(const InterfaceLayout& layout, int width, std::vector<render::Item2D>& items) {
  // Round everything the screen shows in the window's right part: the panel's controls.
  bool any = false;
  Rect around{};
  float scale = 1;
  for (const InterfaceBox& b : layout.boxes()) {
    // Roots, boxes that are nearly transparent and empty ones are left out, since they would
    // stretch the panel round nothing visible.
    if (b.screenRoot || b.alpha <= 0.05f || b.rect.width <= 0 || b.rect.height <= 0) continue;
    // In a window 1000 wide a box counts if its centre is at 550 or further right and it is no
    // wider than 500. The width limit keeps out backgrounds and bars that span the screen.
    if (b.rect.x + b.rect.width / 2 < static_cast<float>(width) * 0.55f || b.rect.width > static_cast<float>(width) * 0.5f) continue;
    if (!any) {
      around = b.rect;
      // The first box accepted sets the scale for the padding, corners and shadow of the whole
      // panel.
      scale = b.canvasScale;
      any = true;
      continue;
    }
    // The union is built from the outermost corners; the width and height are worked out again
    // from them at the end.
    const float x0 = std::min(around.x, b.rect.x), y0 = std::min(around.y, b.rect.y);
    const float x1 = std::max(around.x + around.width, b.rect.x + b.rect.width);
    const float y1 = std::max(around.y + around.height, b.rect.y + b.rect.height);
    around = {x0, y0, x1 - x0, y1 - y0};
  }
  if (!any) return std::nullopt;
  const float pad = 24 * scale;
  render::Quad2D shadow;
  shadow.rect = Grown(around, pad);
  shadow.rect.y += theme::Sizes().shadowDrop * scale;
  shadow.colour = theme::Colour(Role::Shadow);
  shadow.radius = theme::Sizes().radius * scale;
  shadow.softness = theme::Sizes().shadowSoftness * scale;
  items.push_back(shadow);
  render::Quad2D panel;
  panel.rect = Grown(around, pad);
  panel.colour = theme::Colour(Role::Panel);
  // Solid: the room's lights never show through the column.
  panel.colour.a = 1;
  panel.radius = theme::Sizes().radius * scale;
  panel.topLight = 0.3f;
  items.push_back(panel);
  // The rectangle returned includes the padding, so it is the panel as drawn and not the bare
  // bounds of the controls.
  return panel.rect;
}

// Draws the square, the hue bar, their handles and, where there is room, a swatch with its code.
// PickerPartsOf divides the box, and the handles are placed from those same parts so that they
// stay on their pictures.
void DrawPicker(const InterfaceBox& b, const ui::HSVPicker& picker, std::vector<render::Item2D>& items) {
  Painter p(b, items);
  const PickerParts parts = PickerPartsOf(b.rect);
  // One pixel larger than the square on every side and drawn under it, which leaves a thin dark
  // outline.
  p.Quad(Grown(parts.square, 1), kEdgeDark);
  p.Quad(parts.square, Color::White()).texture = SaturationValueSquare(picker.H());
  p.Quad(Grown(parts.hue, 1), kEdgeDark);
  p.Quad(parts.hue, Color::White()).texture = HueBar();
  const Color colour = picker.CurrentColor();
  const Color opaque{colour.r, colour.g, colour.b, 1};
  // The square's handle: a ring filled with the colour; the bar's: a light band across it.
  const float radius = std::max(5.0f, parts.square.width * 0.045f);
  // Saturation runs to the right and value upwards: in a square of 200, S 0.25 and V 0.75 put the
  // handle 50 from the left and 50 from the top.
  const float sx = parts.square.x + picker.S() * parts.square.width, sy = parts.square.y + (1 - picker.V()) * parts.square.height;
  p.Disc(sx, sy, radius + 1, kEdgeDark);
  // The three discs are stacked from large to small. The middle one turns dark on light colours,
  // above a luminance of 0.6, so that the handle stands out from what it marks.
  p.Disc(sx, sy, radius, Luminance(opaque) > 0.6f ? kEdgeDark : kInk);
  p.Disc(sx, sy, radius * 0.62f, opaque);
  const float hy = parts.hue.y + picker.H() * parts.hue.height;
  const float grip = std::max(4.0f, parts.hue.width * 0.3f);
  p.Quad({parts.hue.x - 3, hy - grip / 2 - 1, parts.hue.width + 6, grip + 2}, kEdgeDark);
  p.Quad({parts.hue.x - 2, hy - grip / 2, parts.hue.width + 4, grip}, kInk);
  // A picker too narrow for the swatch ends here, without the swatch or its code.
  if (parts.swatch.width <= 4) return;
  p.Quad(Grown(parts.swatch, 2), kInk);
  p.Quad(parts.swatch, opaque);
  // Eight places are just enough for the hash, six digits and the closing zero. Byte holds each
  // part to two digits: 1, 0.5, 0 is written #FF8000.
  char code[8];
  std::snprintf(code, sizeof code, "#%02X%02X%02X", Byte(colour.r), Byte(colour.g), Byte(colour.b));
  const float font = std::max(std::min(parts.swatch.width * 0.24f, 20.0f), DrawnPixels(kBodyDesignPixels, b.canvasScale));
  // Under the swatch from its left edge, clear of the hue bar, to the picker's right.
  const float right = std::max(parts.swatch.x + parts.swatch.width * 1.8f, b.rect.x + b.rect.width);
  p.Text({parts.swatch.x, parts.swatch.y + parts.swatch.height + 4, right - parts.swatch.x, font * 1.5f}, code, font, kMuted,
         render::TextAlign::Left);
}

// Writes the current value above the track and the ends of the range below it. Only the sliders
// named in kReadouts get this, and only where the track lies flat, since the places are worked out
// along its width.
void DrawSliderReadout(const InterfaceBox& b, const ui::Slider& slider, std::vector<render::Item2D>& items) {
  const Readout* readout = nullptr;
  for (const Readout& r : kReadouts) {
    if (b.object->name == r.slider) readout = &r;
  }
  if (!readout || IsVertical(b.rect)) return;
  Painter p(b, items);
  const Rect& r = b.rect;
  // The value in the labels' size, the range's ends in the body's: readable beside a thin track.
  const float font = DrawnPixels(theme::Sizes().label, b.canvasScale), small = DrawnPixels(kBodyDesignPixels, b.canvasScale);
  // A range that reaches below zero shows a plus on positive figures, so the two directions can't
  // be confused; other ranges go without it.
  const bool sign = slider.minValue() < 0;
  // Over the track's right end, and the ends of its range under it.
  p.Text({r.x + r.width * 0.5f, r.y - font * 1.45f, r.width * 0.5f, font * 1.4f}, Figure(slider.value(), *readout, sign),
         font, kInk, render::TextAlign::Right, true);
  // Each end has 40% of the width, which keeps a fifth of the track free between the two figures.
  p.Text({r.x, r.y + r.height, r.width * 0.4f, small * 1.4f}, Figure(slider.minValue(), *readout, sign), small, kMuted,
         render::TextAlign::Left);
  p.Text({r.x + r.width * 0.6f, r.y + r.height, r.width * 0.4f, small * 1.4f}, Figure(slider.maxValue(), *readout, sign),
         small, kMuted, render::TextAlign::Right);
}

}  // namespace app
