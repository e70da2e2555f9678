#include "app/window/InterfaceDrawList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "driving/HudNavigationSystemController.h"
#include "platform/hud/NavigationSystem.h"
#include "platform/paint/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Caption.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScreenReader.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace app {
namespace {

using engine::Color;
using engine::Rect;

template <class T>
T* Enabled(const engine::GameObject& o) {
  for (const auto& c : o.Components()) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->isActiveAndEnabled()) return t;
  }
  return nullptr;
}

Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }
Color Times(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color Lighter(Color c, float k) { return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a}; }

float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

Rect Inset(const Rect& r, float by) {
  const float d = std::min({by, r.width / 2, r.height / 2});
  return {r.x + d, r.y + d, r.width - 2 * d, r.height - 2 * d};
}

// Generated pictures: a control's parts where the design has no image of its own.
constexpr Color kTrack{0.15f, 0.17f, 0.22f, 0.85f};
constexpr Color kFill{0.36f, 0.72f, 0.96f, 1};
constexpr Color kHandle{0.95f, 0.95f, 0.97f, 1};
constexpr Color kField{0.96f, 0.96f, 0.97f, 1};
constexpr Color kPlainButton{0.34f, 0.42f, 0.52f, 1};
constexpr Color kPlaceholder{0.5f, 0.5f, 0.55f, 1};

class Painter {
 public:
  explicit Painter(std::vector<render::Item2D>& items) : items_(items) {}

  render::Quad2D& Quad(const InterfaceBox& b, const Rect& rect, Color colour) {
    render::Quad2D q;
    q.rect = rect;
    q.colour = Faded(colour, b.alpha);
    q.rotationDegrees = b.rotationDegrees;
    q.pivot = b.pivot;
    q.clip = b.clip;
    items_.emplace_back(std::move(q));
    return std::get<render::Quad2D>(items_.back());
  }

  // `runs`, when given, are the text's parts in their own styles; a run without a colour
  // takes `colour`.
  void Text(const InterfaceBox& b, const Rect& rect, const std::string& text, float fontSize, Color colour,
            bool bold = false, bool wrap = true, std::vector<render::TextRun> runs = {}) {
    if (text.empty() || colour.a * b.alpha <= 0) return;
    render::Text2D t;
    t.rect = rect;
    t.text = text;
    t.fontSize = std::max(fontSize * b.scale, kMinTextPixels);
    t.colour = Faded(colour, b.alpha);
    t.bold = bold;
    t.wrap = wrap;
    t.clip = b.clip;
    t.rotationDegrees = b.rotationDegrees;
    t.runs = std::move(runs);
    // Too long for its box, a text shrinks, then ends with an ellipsis.
    t.leastFontSize = std::min(t.fontSize, kMinTextPixels);
    bool light = Luminance(colour) > 0.6f;
    for (const render::TextRun& run : t.runs) light = light || (run.colour && Luminance(*run.colour) > 0.6f);
    if (light) {
      // A light text keeps a dark shadow, readable over light pictures and the 3D world.
      render::Text2D shadow = t;
      const float by = std::max(1.0f, t.fontSize / 14);
      shadow.rect.x += by;
      shadow.rect.y += by;
      shadow.colour = {0, 0, 0, t.colour.a * 0.6f};
      for (render::TextRun& run : shadow.runs) run.colour.reset();
      items_.emplace_back(std::move(shadow));
    }
    items_.emplace_back(std::move(t));
  }

 private:
  std::vector<render::Item2D>& items_;
};

std::shared_ptr<const paint::Texture> PixelsOf(const ui::Image& image) {
  if (!image.sprite) return nullptr;
  auto texture = std::dynamic_pointer_cast<const paint::Texture>(image.sprite->texture);
  return texture && texture->HasPixels() ? texture : nullptr;
}

// Round shapes from strips: a disc filling its box, or a wedge whose tip is the box's pivot and
// whose far edge is the box's opposite side (a wheel's slice), turned with the box.
constexpr int kStrips = 24;

void DrawDisc(Painter& p, const InterfaceBox& b, Color colour) {
  const Rect& r = b.rect;
  const float radius = std::min(r.width, r.height) / 2, cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  for (int i = 0; i < kStrips; ++i) {
    // Each strip as wide as the circle at its middle, a little taller so that none leaves a seam.
    const float y0 = -radius + 2 * radius * static_cast<float>(i) / kStrips, h = 2 * radius / kStrips;
    const float mid = y0 + h / 2, half = std::sqrt(std::max(0.0f, radius * radius - mid * mid));
    p.Quad(b, {cx - half, cy + y0 - 0.5f, 2 * half, h + 1}, colour).rotationDegrees = 0;
  }
}

void DrawWedge(Painter& p, const InterfaceBox& b, Color colour) {
  const Rect& r = b.rect;
  const float tipX = r.x + r.width * b.pivot.x, tipY = r.y + r.height * b.pivot.y;
  // The tip at the bottom (the box above it) or at the top.
  const float dir = b.pivot.y >= 0.5f ? -1.0f : 1.0f;
  const float length = r.height, h = length / kStrips;
  for (int i = 0; i < kStrips; ++i) {
    const float outer = h * static_cast<float>(i + 1);
    const float w = r.width * outer / length;
    const float y = dir < 0 ? tipY - outer : tipY + outer - h;
    render::Quad2D& q = p.Quad(b, {tipX - w / 2, y - 0.5f, w, h + 1}, colour);
    q.pivot = {0.5f, (tipY - (y - 0.5f)) / (h + 1)};
  }
}

void DiscAt(Painter& p, const InterfaceBox& b, float cx, float cy, float radius, Color colour) {
  InterfaceBox box = b;
  box.rect = {cx - radius, cy - radius, 2 * radius, 2 * radius};
  box.rotationDegrees = 0;
  DrawDisc(p, box, colour);
}

// A part's picture where the list names one without pixels: drawn from its kind, in the
// upper part of its tile.
void DrawPartPicture(Painter& p, const InterfaceBox& b, const std::string& name, Color tint) {
  const Rect& r = b.rect;
  const Rect area{r.x + r.width * 0.2f, r.y + r.height * 0.12f, r.width * 0.6f, r.height * 0.5f};
  const float cx = area.x + area.width / 2, cy = area.y + area.height / 2, side = std::min(area.width, area.height);
  const Color dark{0.12f, 0.13f, 0.16f, 1}, metal{0.72f, 0.75f, 0.8f, 1};
  if (name.find("Wheel") != std::string::npos) {
    DiscAt(p, b, cx, cy, side / 2, dark);
    DiscAt(p, b, cx, cy, side * 0.32f, metal);
    for (int i = 0; i < 3; ++i) {
      render::Quad2D& spoke = p.Quad(b, {cx - side * 0.3f, cy - side * 0.03f, side * 0.6f, side * 0.06f}, dark);
      spoke.rotationDegrees = 60.0f * static_cast<float>(i);
      spoke.pivot = {0.5f, 0.5f};
    }
    DiscAt(p, b, cx, cy, side * 0.09f, dark);
  } else if (name.find("Spoiler") != std::string::npos) {
    p.Quad(b, {area.x, cy - side * 0.2f, area.width, side * 0.14f}, dark).rotationDegrees = 0;
    for (float at : {0.25f, 0.75f}) {
      p.Quad(b, {area.x + area.width * at - side * 0.04f, cy - side * 0.06f, side * 0.08f, side * 0.3f}, dark)
          .rotationDegrees = 0;
    }
  } else if (name.find("Roof") != std::string::npos) {
    p.Quad(b, {area.x + area.width * 0.22f, cy - side * 0.25f, area.width * 0.56f, side * 0.22f}, dark).rotationDegrees = 0;
    p.Quad(b, {area.x, cy - side * 0.03f, area.width, side * 0.24f}, dark).rotationDegrees = 0;
  } else if (name.find("Neon") != std::string::npos) {
    // The neon's own colour glows under a car's outline.
    p.Quad(b, {area.x, cy + side * 0.12f, area.width, side * 0.12f}, Lighter(tint, 0.2f)).rotationDegrees = 0;
    p.Quad(b, {area.x + area.width * 0.05f, cy - side * 0.22f, area.width * 0.9f, side * 0.3f}, dark).rotationDegrees = 0;
  }
}

// The upper half of a disc standing on (cx, base).
void HalfDiscAt(Painter& p, const InterfaceBox& b, float cx, float base, float radius, Color colour) {
  constexpr int kHalfStrips = kStrips / 2;
  const float h = radius / kHalfStrips;
  for (int i = 0; i < kHalfStrips; ++i) {
    const float mid = h * (static_cast<float>(i) + 0.5f), half = std::sqrt(std::max(0.0f, radius * radius - mid * mid));
    p.Quad(b, {cx - half, base - h * static_cast<float>(i + 1) - 0.5f, 2 * half, h + 1}, colour).rotationDegrees = 0;
  }
}

// The avatars have no pictures of their own: each is drawn as a head and shoulders on a disc
// of its own colour, told apart by the number in its name ("Avatar_07").
bool IsAvatar(const std::string& name) { return name.rfind("Avatar_", 0) == 0; }

void DrawAvatar(Painter& p, const InterfaceBox& b, const std::string& name, float alpha) {
  static constexpr Color kBacks[] = {
      {0.20f, 0.45f, 0.85f, 1}, {0.85f, 0.35f, 0.25f, 1}, {0.20f, 0.62f, 0.35f, 1}, {0.62f, 0.32f, 0.75f, 1},
      {0.90f, 0.60f, 0.15f, 1}, {0.15f, 0.60f, 0.65f, 1}, {0.80f, 0.25f, 0.50f, 1}, {0.45f, 0.50f, 0.58f, 1},
  };
  const int number = std::atoi(name.c_str() + 7);
  const Color back = Faded(kBacks[static_cast<size_t>(std::max(0, number - 1)) % std::size(kBacks)], alpha);
  const Color figure = Faded(Color{0.96f, 0.95f, 0.92f, 1}, alpha);
  const Rect& r = b.rect;
  const float side = std::min(r.width, r.height) * 0.86f, cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  DiscAt(p, b, cx, cy, side / 2, back);
  const float bottom = cy + side * 0.36f;
  HalfDiscAt(p, b, cx, bottom, side * 0.3f, figure);
  DiscAt(p, b, cx, cy - side * 0.1f, side * 0.17f, figure);
}

// A padlock, for the font has no such glyph.
void DrawLock(Painter& p, const InterfaceBox& b, Color ink) {
  const Rect& r = b.rect;
  const float side = std::min(r.width, r.height) * 0.9f, cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  const float top = cy - side / 2, w = side * 0.8f, bar = std::max(1.5f, side * 0.13f);
  auto quad = [&](const Rect& q, Color c) { p.Quad(b, q, c).rotationDegrees = 0; };
  // The shackle: two legs and a bridge over the body.
  const float shackle = w * 0.6f;
  quad({cx - shackle / 2, top, bar, side * 0.5f}, ink);
  quad({cx + shackle / 2 - bar, top, bar, side * 0.5f}, ink);
  quad({cx - shackle / 2, top, shackle, bar}, ink);
  quad({cx - w / 2, top + side * 0.42f, w, side * 0.58f}, ink);
  const Color hole = Luminance(ink) > 0.5f ? Color{0.1f, 0.1f, 0.12f, 1} : Color{0.95f, 0.95f, 0.97f, 1};
  quad({cx - bar / 2, top + side * 0.6f, bar, side * 0.22f}, Faded(hole, ink.a));
}

// Every text shown in or under the object is a price: nothing on it says what it sells.
bool ShowsOnlyPrices(const engine::GameObject& o, bool& any) {
  if (const auto* text = Enabled<ui::Text>(o); text && !ui::StripRichText(text->text).empty()) {
    const auto* caption = o.GetComponent<ui::Caption>();
    if (!caption || caption->unit.empty()) return false;
    any = true;
  }
  for (const engine::Transform* t : o.transform().Children()) {
    const engine::GameObject& c = t->gameObject();
    if (c.activeInHierarchy() && !ShowsOnlyPrices(c, any)) return false;
  }
  return true;
}

// A card showing a price alone (a car of the shop's list) is named in its upper part by its
// object's name, as the terminal names it.
void NamePricedCard(Painter& p, const InterfaceBox& b, Color under) {
  bool any = false;
  if (!ShowsOnlyPrices(*b.object, any) || !any) return;
  const Rect& r = b.rect;
  const Color ink = Luminance(under) > 0.5f ? Color{0.08f, 0.1f, 0.15f, 1} : engine::Color::White();
  p.Text(b, {r.x + 6, r.y + 3, r.width - 12, r.height * 0.45f}, ui::ReadableName(b.object->name), 16, ink, true, false);
}

void DrawImage(Painter& p, const InterfaceBox& b, const ui::Image& image, const ui::Button* button, bool pressed) {
  Color colour = image.color;
  if (button && !button->IsInteractable()) {
    colour = {colour.r * 0.5f + 0.25f, colour.g * 0.5f + 0.25f, colour.b * 0.5f + 0.25f, colour.a * 0.6f};
  } else if (pressed) {
    colour = Times(colour, 0.7f);
  }
  if (colour.a * b.alpha <= 0) return;
  auto texture = PixelsOf(image);
  if (!texture && image.sprite && IsAvatar(image.sprite->name)) {
    if (button) {
      p.Quad(b, b.rect, Lighter(colour, 0.35f));
      p.Quad(b, Inset(b.rect, std::max(2.0f, 3 * b.canvasScale)), colour);
    }
    return DrawAvatar(p, b, image.sprite->name, colour.a);
  }
  if (!texture && image.sprite && !button) {
    const std::string& name = image.sprite->name;
    if (name == "Disc") return DrawDisc(p, b, colour);
    if (name == "MoneyCoin" || name == "GoldCoin") {
      // A coin: a darker rim, so it shows on a counter of its own colour.
      DrawDisc(p, b, Times(colour, 0.55f));
      InterfaceBox face = b;
      face.rect = Inset(b.rect, std::min(b.rect.width, b.rect.height) * 0.18f);
      return DrawDisc(p, face, colour);
    }
    if (image.sprite->name == "Wedge") return DrawWedge(p, b, colour);
  }
  // A bar filled part way shows its empty part as a track.
  if (image.fillAmount() < 1) p.Quad(b, b.rect, {kTrack.r, kTrack.g, kTrack.b, kTrack.a * colour.a});
  Rect rect = b.rect;
  if (button && !texture) {
    // A lighter frame around a plain button.
    p.Quad(b, rect, Lighter(colour, 0.35f));
    rect = Inset(rect, std::max(2.0f, 3 * b.canvasScale));
  }
  const bool named = !texture && image.sprite && !image.sprite->name.empty();
  render::Quad2D& q = p.Quad(b, rect, colour);
  q.texture = std::move(texture);
  q.fillAmount = image.fillAmount();
  if (named && button) DrawPartPicture(p, b, image.sprite->name, image.color);
}

// Along the longer side; a vertical slider runs from the bottom up, a vertical scrollbar
// from the top down.
Rect Part(const Rect& r, float from, float to, bool topDown = false) {
  if (!IsVertical(r)) return {r.x + r.width * from, r.y, r.width * (to - from), r.height};
  if (topDown) return {r.x, r.y + r.height * from, r.width, r.height * (to - from)};
  return {r.x, r.y + r.height * (1 - to), r.width, r.height * (to - from)};
}

void DrawControls(Painter& p, const InterfaceBox& b, const engine::GameObject& o, const std::string* editing) {
  const bool pictured = Enabled<ui::Image>(o) != nullptr;
  if (const auto* slider = Enabled<ui::Slider>(o)) {
    if (!pictured) p.Quad(b, Inset(b.rect, std::min(b.rect.width, b.rect.height) * 0.3f), kTrack);
    const float t = slider->normalizedValue();
    p.Quad(b, Inset(Part(b.rect, 0, t), std::min(b.rect.width, b.rect.height) * 0.3f), kFill);
    const float handle = std::min(b.rect.width, b.rect.height);
    const float along = std::max(b.rect.width, b.rect.height);
    const float room = along > 0 ? handle / along : 0;
    p.Quad(b, Part(b.rect, t * (1 - room), t * (1 - room) + room), kHandle);
  }
  if (const auto* bar = Enabled<ui::Scrollbar>(o)) {
    if (!pictured) p.Quad(b, b.rect, kTrack);
    const float size = std::clamp(bar->size(), 0.05f, 1.0f);
    const float from = std::clamp(bar->value(), 0.0f, 1.0f) * (1 - size);
    p.Quad(b, Inset(Part(b.rect, from, from + size, true), 2), kHandle);
  }
  if (const auto* toggle = Enabled<ui::Toggle>(o)) {
    const float side = std::min(b.rect.width, b.rect.height) * 0.6f;
    const Rect box{b.rect.x + std::min(b.rect.height * 0.2f, b.rect.width * 0.2f), b.rect.y + (b.rect.height - side) / 2,
                   side, side};
    p.Quad(b, box, kHandle);
    if (toggle->isOn()) p.Quad(b, Inset(box, side * 0.2f), kFill);
  }
  if (const auto* field = Enabled<ui::InputField>(o)) {
    if (!pictured) p.Quad(b, b.rect, field->IsInteractable() ? kField : Times(kField, 0.7f));
    const ui::Text* shown = field->textComponent.get();
    const bool drawnByText = shown && shown->isActiveAndEnabled() && shown->gameObject().activeInHierarchy();
    // A field with a text of its own shows the text there, beside the design's placeholder.
    const std::string& shownText = editing ? *editing : field->text();
    if (!drawnByText && shownText.empty()) {
      p.Text(b, Inset(b.rect, 8), ui::ReadableName(o.name), 16, kPlaceholder);
    } else if (!drawnByText) {
      p.Text(b, Inset(b.rect, 8), shownText, 16, engine::Color::Black());
    }
  }
  if (const auto* dropdown = Enabled<ui::Dropdown>(o)) {
    if (!pictured) p.Quad(b, b.rect, kField);
    const ui::Text* caption = dropdown->captionText.get();
    const int v = dropdown->value();
    if (!(caption && caption->isActiveAndEnabled()) && v >= 0 && v < static_cast<int>(dropdown->options.size())) {
      p.Text(b, Inset(b.rect, 8), dropdown->options[static_cast<size_t>(v)].text, 16, engine::Color::Black());
    }
  }
}

// A text's colour as drawn: readable against the plain colour behind it.
Color Ink(const InterfaceBox& b, Color colour) { return b.behind ? ReadableInk(colour, *b.behind) : colour; }

constexpr std::string_view kLockGlyph = "\xF0\x9F\x94\x92";

void DrawText(Painter& p, const InterfaceBox& b, const ui::Text& text, const std::string* instead) {
  if (!instead && text.text == kLockGlyph) return DrawLock(p, b, Ink(b, text.color));
  if (instead) return p.Text(b, b.rect, *instead, static_cast<float>(text.fontSize), Ink(b, text.color), false, b.wrapText);
  const auto spans = ui::ParseRichText(text.text);
  std::string plain;
  bool bold = !spans.empty();
  std::vector<render::TextRun> runs;
  for (const auto& s : spans) {
    plain += s.text;
    bold = bold && s.bold;
    runs.push_back({s.text, s.color ? std::optional<Color>(Ink(b, *s.color)) : std::nullopt, s.bold, s.italic});
  }
  Color colour = text.color;
  if (runs.size() == 1 && !runs.front().italic) {
    // One style: a colour tag over all of it is the text's colour, faded with the text.
    if (const auto& own = runs.front().colour) colour = {own->r, own->g, own->b, own->a * text.color.a};
    runs.clear();
  }
  colour = Ink(b, colour);
  p.Text(b, b.rect, plain, static_cast<float>(text.fontSize), colour, bold, b.wrapText, std::move(runs));
}

}  // namespace

std::vector<engine::GameObject*> InterfaceDrawList::Read(const RootsSource& source) {
  return source ? source() : std::vector<engine::GameObject*>{};
}

std::vector<engine::GameObject*> InterfaceDrawList::ReachableRoots() const {
  auto roots = Read(screens_);
  for (engine::GameObject* p : Read(popups_)) roots.push_back(p);
  return ui::ReachableRoots(roots);
}

InterfaceLayout InterfaceDrawList::Layout(int width, int height) const {
  return InterfaceLayout(Read(screens_), Read(popups_), Read(overlays_), width, height);
}

void InterfaceDrawList::Build(int width, int height, std::vector<render::Item2D>& items) const {
  items.clear();
  const InterfaceLayout layout = Layout(width, height);
  Minimap(width, height, items);
  Painter p(items);
  const engine::GameObject* pressed = pressed_.get();
  const engine::GameObject* editing = editing_.get();
  // The typed text shows in the field's own text while it is typed.
  const ui::InputField* edited = editing ? Enabled<ui::InputField>(*editing) : nullptr;
  const ui::Text* editingText = edited ? edited->textComponent.get() : nullptr;
  // Widgets without a text of their own are named by a caption over their pictures, drawn
  // once everything below them is.
  struct Caption {
    const engine::GameObject* object;
    const InterfaceBox* box;
    Color under;
    bool pictured = false;  // a picture of its own shows what it is
    // Where it is written: over a picture under its middle (an icon on a frame), inside that
    // picture, so that all of it lies on the colour its ink was chosen for.
    std::optional<Rect> on;
  };
  std::vector<Caption> captions;
  auto isBelow = [](const engine::GameObject& o, const engine::GameObject* above) {
    for (const engine::Transform* t = o.transform().parent(); t; t = t->parent()) {
      if (&t->gameObject() == above) return true;
    }
    return false;
  };
  auto caption = [&p](const Caption& c) {
    if (c.pictured) return;
    const Color ink = Luminance(c.under) > 0.5f ? Color{0.08f, 0.1f, 0.15f, 1} : engine::Color::White();
    // A name wider than its widget wraps between its words.
    p.Text(*c.box, c.on ? Inset(*c.on, 2) : Inset(c.box->rect, 4), ui::ReadableName(c.object->name), 16, ink);
  };
  for (const InterfaceBox& b : layout.boxes()) {
    const engine::GameObject& o = *b.object;
    while (!captions.empty() && !isBelow(o, captions.back().object)) {
      caption(captions.back());
      captions.pop_back();
    }
    const auto* button = Enabled<ui::Button>(o);
    const auto* image = Enabled<ui::Image>(o);
    if (image && !b.screenRoot && image->color.a > 0) {
      const float cx = b.rect.x + b.rect.width / 2, cy = b.rect.y + b.rect.height / 2;
      for (Caption& c : captions) {
        const float x = c.box->rect.x + c.box->rect.width / 2, y = c.box->rect.y + c.box->rect.height / 2;
        if (std::abs(cx - x) < b.rect.width / 2 && std::abs(cy - y) < b.rect.height / 2) {
          c.under = image->color;
          const Rect& r = c.box->rect;
          const bool inside = b.rect.x >= r.x && b.rect.y >= r.y && b.rect.x + b.rect.width <= r.x + r.width &&
                              b.rect.y + b.rect.height <= r.y + r.height;
          if (inside && b.rect.width >= r.width / 2 && b.rect.height >= r.height / 2) c.on = b.rect;
        }
      }
    }
    const bool picture = image && (PixelsOf(*image) || (image->sprite && IsAvatar(image->sprite->name)));
    if (picture && !captions.empty()) captions.back().pictured = true;
    if (image && b.screenRoot) {
      // A screen lies over the 3D world (the garage, the city): its own background would
      // hide it. Popups and overlays keep theirs.
    } else if (image) {
      DrawImage(p, b, *image, button, &o == pressed);
      if (button && b.textBelow) NamePricedCard(p, b, image->color);
    } else if (button) {
      // A button the design gives no picture still shows where it can be pressed.
      const Color plain = button->IsInteractable() ? (&o == pressed ? Times(kPlainButton, 0.7f) : kPlainButton)
                                                   : Faded(kPlainButton, 0.5f);
      p.Quad(b, b.rect, Lighter(plain, 0.35f));
      p.Quad(b, Inset(b.rect, std::max(2.0f, 3 * b.canvasScale)), plain);
    }
    DrawControls(p, b, o, &o == editing ? &editingText_ : nullptr);
    if (const auto* text = Enabled<ui::Text>(o)) DrawText(p, b, *text, text == editingText ? &editingText_ : nullptr);
    if (IsWidget(o) && !b.textBelow && (image || button) && !Enabled<ui::InputField>(o) && !Enabled<ui::Dropdown>(o)) {
      captions.push_back({&o, &b, image ? image->color : kPlainButton, picture});
    }
  }
  for (auto it = captions.rbegin(); it != captions.rend(); ++it) caption(*it);
}

// The HUD's map has no box of its own in the tree: it takes the top left corner, under the
// interface, while its canvas is shown and the map has something to follow (then the scene
// list draws its picture).
std::optional<engine::Rect> InterfaceDrawList::MinimapBox(int width, int height) {
  const HudNavigationSystemController* hud = HudNavigationSystemController::Instance.get();
  const engine::GameObject* canvas = hud ? hud->HUDNavigatioCanvas.get() : nullptr;
  const hud::NavigationSystem* map = hud ? hud->gameObject().GetComponent<hud::NavigationSystem>() : nullptr;
  if (!canvas || !canvas->activeInHierarchy() || !map || !map->isActiveAndEnabled() || !map->FollowedObject()) {
    return std::nullopt;
  }
  const float side = std::round(0.26f * static_cast<float>(std::min(width, height)));
  const float margin = std::round(0.05f * side);
  return engine::Rect{margin, 3 * margin, side + 2 * margin, side + 2 * margin};
}

void InterfaceDrawList::Minimap(int width, int height, std::vector<render::Item2D>& items) {
  const std::optional<engine::Rect> box = MinimapBox(width, height);
  if (!box) return;
  const float margin = box->x;
  render::Quad2D frame;
  frame.rect = *box;
  frame.colour = {0.05f, 0.06f, 0.1f, 0.85f};
  items.emplace_back(frame);
  render::Quad2D picture;
  picture.rect = {2 * margin, 4 * margin, box->width - 2 * margin, box->height - 2 * margin};
  picture.renderTarget = "minimap";
  items.emplace_back(picture);
}

}  // namespace app
