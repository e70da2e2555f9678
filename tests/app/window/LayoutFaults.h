#pragma once
// What a player would find wrong with a laid out interface: buttons over buttons, things
// outside the window, texts that leave their box or must break inside a word, texts that do
// not stand out from what lies behind them.
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/InterfaceDrawList.h"
#include "app/window/ControlDrawing.h"
#include "app/window/InterfaceLayout.h"
#include "app/window/Theme.h"
#include "platform/render/Frame.h"
#include "platform/engine/Utf8Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace layout_faults {

using engine::Rect;

template <class T>
const T* Enabled(const engine::GameObject& o) {
  for (const auto& c : o.Components()) {
    if (auto* t = dynamic_cast<const T*>(c.get()); t && c->isActiveAndEnabled()) return t;
  }
  return nullptr;
}

inline Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The box as drawn: turned about its pivot, then cut by its scroll view.
inline Rect Drawn(const app::InterfaceBox& b) {
  Rect r = b.rect;
  if (b.rotationDegrees != 0) {
    const float a = b.rotationDegrees * 3.14159265f / 180, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    const float px = r.x + b.pivot.x * r.width, py = r.y + b.pivot.y * r.height;
    const float cx = r.x + r.width / 2 - px, cy = r.y + r.height / 2 - py;
    const float rx = px + cx * std::cos(a) + cy * std::sin(a), ry = py - cx * std::sin(a) + cy * std::cos(a);
    const float w = r.width * c + r.height * s, h = r.width * s + r.height * c;
    r = {rx - w / 2, ry - h / 2, w, h};
  }
  return b.clip.width >= 0 ? Intersect(r, b.clip) : r;
}

inline float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
inline float Luminance(const engine::Color& c) {
  return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}
inline float Contrast(const engine::Color& a, const engine::Color& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// Over what lies behind: a part-transparent colour mixed into it.
inline engine::Color Over(const engine::Color& top, const engine::Color& under) {
  const float a = std::clamp(top.a, 0.0f, 1.0f);
  return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

inline bool IsBelow(const engine::GameObject& o, const engine::GameObject& above) {
  for (const engine::Transform* t = o.transform().parent(); t; t = t->parent()) {
    if (&t->gameObject() == &above) return true;
  }
  return false;
}

inline bool IsButton(const app::InterfaceBox& b) {
  return b.reachable && (Enabled<ui::Button>(*b.object) || Enabled<ui::Toggle>(*b.object));
}

// A picture drawn as a plain colour: one with pixels or a screen's own background says nothing
// about the colour behind a text.
inline const ui::Image* PlainPicture(const app::InterfaceBox& b) {
  if (b.screenRoot) return nullptr;
  const ui::Image* image = Enabled<ui::Image>(*b.object);
  if (!image || image->color.a <= 0.01f) return nullptr;
  if (image->sprite && image->sprite->texture) return nullptr;
  return image;
}

inline std::string NameOf(const engine::GameObject& o) {
  std::string path = o.name;
  for (const engine::Transform* t = o.transform().parent(); t; t = t->parent()) {
    path = t->gameObject().name + "/" + path;
  }
  return path;
}

// The window's font, asked whether it has a letter.
class Font {
 public:
  Font() {
    if (TTF_Init() == 0) font_ = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16);
  }
  ~Font() {
    if (font_) TTF_CloseFont(font_);
    TTF_Quit();
  }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  bool Has(std::uint32_t letter) const { return font_ && TTF_GlyphIsProvided32(font_, letter); }
  bool Open() const { return font_ != nullptr; }

 private:
  TTF_Font* font_ = nullptr;
};

// The first letter of the text the font lacks, or 0.
inline std::uint32_t MissingLetter(const std::string& text) {
  static const Font font;
  if (!font.Open()) return 0;
  for (size_t i = 0; i < text.size();) {
    const std::uint32_t letter = engine::NextCodePoint(text, i);
    if (letter >= 0x20 && !font.Has(letter)) return letter;
  }
  return 0;
}

// The padlock is drawn as a shape.
inline constexpr std::string_view kLock = "\xF0\x9F\x94\x92";

// `minimap`: where the HUD's map is drawn under the interface, when it shows.
inline std::vector<std::string> Faults(const app::InterfaceLayout& layout, int width, int height,
                                       const std::optional<Rect>& minimap = std::nullopt) {
  std::vector<std::string> faults;
  const auto& boxes = layout.boxes();
  auto shown = [](const app::InterfaceBox& b) {
    const Rect d = Drawn(b);
    return b.alpha > 0.05f && d.width > 0.5f && d.height > 0.5f;
  };
  auto say = [&faults](const app::InterfaceBox& b, const std::string& what) {
    std::ostringstream s;
    s << NameOf(*b.object) << ": " << what << " (" << b.rect.x << ", " << b.rect.y << ", " << b.rect.width << " x "
      << b.rect.height << ")";
    faults.push_back(s.str());
  };
  constexpr float e = 1.5f;
  for (size_t i = 0; i < boxes.size(); ++i) {
    const app::InterfaceBox& b = boxes[i];
    if (!shown(b)) continue;
    const engine::GameObject& o = *b.object;
    const auto* text = Enabled<ui::Text>(o);
    // A text the window shows as an icon has no words to lay out.
    const std::string plain = text && !app::TextShownAsIcon(o) ? ui::StripRichText(text->text) : std::string();
    const bool drawn = !plain.empty() || PlainPicture(b) || IsButton(b);
    if (!drawn) continue;
    const Rect d = Drawn(b);
    if (d.x < -e || d.y < -e || d.x + d.width > width + e || d.y + d.height > height + e) say(b, "outside the window");

    if (minimap && (!plain.empty() || IsButton(b))) {
      const Rect both = Intersect(d, *minimap);
      if (both.width > 2 && both.height > 2) say(b, "over the minimap");
    }

    if (IsButton(b)) {
      for (size_t j = 0; j < i; ++j) {
        const app::InterfaceBox& other = boxes[j];
        if (!IsButton(other) || !shown(other) || IsBelow(o, *other.object) || IsBelow(*other.object, o)) continue;
        const Rect both = Intersect(d, Drawn(other));
        if (both.width > 2 && both.height > 2) say(b, "over the button " + NameOf(*other.object));
      }
    }
    if (plain.empty()) continue;
    // Over another text, neither holding the other, with no opaque picture drawn between them.
    // (Turned texts, the wheel's, are left to its pictures.)
    for (size_t j = 0; j < i && b.rotationDegrees == 0; ++j) {
      const app::InterfaceBox& other = boxes[j];
      const auto* otherText = Enabled<ui::Text>(*other.object);
      if (!otherText || ui::StripRichText(otherText->text).empty() || !shown(other) || other.rotationDegrees != 0) continue;
      if (IsBelow(o, *other.object) || IsBelow(*other.object, o)) continue;
      const Rect both = Intersect(d, Drawn(other));
      if (both.width <= 2 || both.height <= 2) continue;
      bool hidden = false;
      for (size_t k = j + 1; k < i && !hidden; ++k) {
        // A card the window draws round a screen or a banner hides what lies under it too.
        if (const auto& card = boxes[k].card; card && shown(boxes[k])) {
          hidden = card->x <= both.x && card->y <= both.y && card->x + card->width >= both.x + both.width &&
                   card->y + card->height >= both.y + both.height;
          if (hidden) break;
        }
        const ui::Image* cover = PlainPicture(boxes[k]);
        if (!cover || cover->color.a * boxes[k].alpha < 0.9f || !shown(boxes[k])) continue;
        const Rect r = Drawn(boxes[k]);
        hidden = r.x <= both.x && r.y <= both.y && r.x + r.width >= both.x + both.width &&
                 r.y + r.height >= both.y + both.height;
      }
      if (!hidden) say(b, "\"" + plain + "\" over the text " + NameOf(*other.object));
    }
    if (plain != kLock) {
      if (const std::uint32_t letter = MissingLetter(plain)) say(b, "\"" + plain + "\" has a letter the font lacks: U+" + std::to_string(letter));
    }

    // At the least size the window draws it, each word fits the box's width and all its lines
    // its height.
    const float least = app::kMinTextPixels;
    float widestWord = 0;
    std::string word;
    for (size_t k = 0; k <= plain.size(); ++k) {
      if (k == plain.size() || plain[k] == ' ' || plain[k] == '\n') {
        widestWord = std::max(widestWord, app::MeasureText(word, least, 0).x);
        word.clear();
      } else {
        word += plain[k];
      }
    }
    // In a button the window draws with an icon, the word takes the room beside or under the
    // icon when it fits there whole, else the icon stands alone: never a cut word.
    bool iconed = false;
    for (const engine::Transform* t = &o.transform(); t && !iconed; t = t->parent()) {
      if (!Enabled<ui::Button>(t->gameObject())) continue;
      iconed = !app::theme::IconFor(t->gameObject().name).empty();
      break;
    }
    if (iconed) {
    } else if (widestWord > b.rect.width + e) say(b, "\"" + plain + "\" breaks inside a word");
    else if (app::MeasureText(plain, least, b.rect.width).y > b.rect.height + e) say(b, "\"" + plain + "\" does not fit");

    // Inside the panel or button it is drawn on.
    for (const engine::Transform* t = o.transform().parent(); t; t = t->parent()) {
      const app::InterfaceBox* holder = layout.Find(t->gameObject());
      if (!holder) break;
      if (!PlainPicture(*holder) && !IsButton(*holder)) continue;
      const Rect h = Drawn(*holder), inside = Intersect(d, h);
      if (inside.width < d.width - e || inside.height < d.height - e) say(b, "\"" + plain + "\" out of " + t->gameObject().name);
      break;
    }

    // Against the plain pictures behind its middle, back to front.
    const float cx = d.x + d.width / 2, cy = d.y + d.height / 2;
    engine::Color behind{0, 0, 0, 0};
    bool any = false;
    for (size_t j = 0; j < i; ++j) {
      const ui::Image* image = PlainPicture(boxes[j]);
      if (!image || !shown(boxes[j])) continue;
      const Rect r = Drawn(boxes[j]);
      if (cx < r.x || cx > r.x + r.width || cy < r.y || cy > r.y + r.height) continue;
      // In the colour the window draws it.
      engine::Color c = app::theme::Themed(*boxes[j].object, *image, Enabled<ui::Button>(*boxes[j].object) != nullptr);
      c.a *= boxes[j].alpha;
      behind = any ? Over(c, behind) : engine::Color{c.r, c.g, c.b, 1};
      // A see-through first picture lies over the world, whose colour is not known.
      any = any || c.a > 0.9f;
    }
    if (!any) continue;
    std::vector<engine::Color> inks;
    for (const auto& span : ui::ParseRichText(text->text)) {
      if (span.text.find_first_not_of(" \n") != std::string::npos) inks.push_back(span.color ? *span.color : text->color);
    }
    for (const engine::Color& ink : inks) {
      // The colour the window draws it in.
      const engine::Color drawn = app::ReadableInk(ink, behind);
      const float ratio = Contrast(Over(drawn, behind), behind);
      if (ratio < 4.5f) {
        std::ostringstream s;
        s << "\"" << plain << "\" contrast " << ratio << ":1";
        say(b, s.str());
        break;
      }
    }
  }
  return faults;
}

// Pictures the design names drawn as a flat box: no pixels and no drawing of their kind.
inline std::vector<std::string> BlankPictures(const app::InterfaceLayout& layout) {
  std::vector<std::string> faults;
  for (const app::InterfaceBox& b : layout.boxes()) {
    if (b.alpha <= 0.05f || b.screenRoot) continue;
    const ui::Image* image = Enabled<ui::Image>(*b.object);
    if (!image || !image->sprite || image->color.a <= 0.01f || image->sprite->texture) continue;
    const std::string& name = image->sprite->name;
    if (!name.empty() && !app::InterfaceDrawList::DrawsPicture(*b.object, name)) {
      faults.push_back(NameOf(*b.object) + ": the picture " + name + " drawn as a blank box");
    }
  }
  return faults;
}

// Texts drawn straight over the 3D view: nothing at least 55 % opaque behind their middle.
inline std::vector<std::string> UnbackedTexts(const std::vector<render::Item2D>& items) {
  std::vector<std::string> faults;
  for (size_t i = 0; i < items.size(); ++i) {
    const auto* text = std::get_if<render::Text2D>(&items[i]);
    if (!text || text->icon || text->rotationDegrees != 0 || text->colour.a < 0.3f) continue;
    const float cx = text->rect.x + text->rect.width / 2, cy = text->rect.y + text->rect.height / 2;
    float cover = 0;
    for (size_t j = 0; j < i; ++j) {
      const auto* quad = std::get_if<render::Quad2D>(&items[j]);
      if (!quad || quad->softness > 0 || !quad->renderTarget.empty()) continue;
      const Rect& r = quad->rect;
      if (cx < r.x || cx > r.x + r.width || cy < r.y || cy > r.y + r.height) continue;
      cover = cover + quad->colour.a * (1 - cover);
    }
    if (cover < 0.55f) {
      std::ostringstream s;
      s << "\"" << text->text << "\" over the 3D view without a backing (" << text->rect.x << ", " << text->rect.y << ")";
      faults.push_back(s.str());
    }
  }
  return faults;
}

}  // namespace layout_faults
