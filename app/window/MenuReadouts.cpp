#include "app/window/MenuReadouts.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/window/Theme.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace app {
namespace {

using engine::Color;
using engine::Rect;
using theme::Role;

Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

const ui::Text* ShownText(const engine::GameObject& o) {
  const auto* text = o.GetComponent<ui::Text>();
  return text && text->isActiveAndEnabled() && o.activeInHierarchy() ? text : nullptr;
}

bool Under(const engine::GameObject& o, std::string_view holder) {
  const engine::Transform* parent = o.transform().parent();
  return parent && parent->gameObject().name == holder;
}

render::Text2D Line(const InterfaceBox& b, const Rect& rect, std::string text, float designPixels, Color colour,
                    bool bold) {
  render::Text2D t;
  t.rect = rect;
  t.text = std::move(text);
  t.fontSize = std::max(designPixels * b.canvasScale, kMinTextPixels);
  t.leastFontSize = std::min(t.fontSize, kMinTextPixels);
  t.colour = Faded(colour, b.alpha);
  t.bold = bold;
  t.wrap = false;
  t.align = render::TextAlign::Left;
  t.clip = b.clip;
  return t;
}

// The game's status colours as the theme's.
Color StatusColour(const Color& given) {
  if (given.g > 0.5f && given.r < 0.5f) return theme::Colour(Role::Money);
  if (given.r > 0.5f && given.g > 0.5f) return theme::Colour(Role::Gold);
  if (given.r > 0.5f) return theme::Colour(Role::Locked);
  return theme::Colour(Role::Text);
}

void DrawNetworkPill(const InterfaceBox& b, const ui::Text& text, std::vector<render::Item2D>& items) {
  const Rect& r = b.rect;
  const float font = 20 * b.canvasScale;
  const float pad0 = r.height * 0.28f, dot0 = r.height * 0.22f;
  std::vector<render::TextRun> runs;
  for (const ui::RichSpan& span : ui::ParseRichText(text.text)) {
    runs.push_back({span.text, span.color ? std::optional<Color>(StatusColour(*span.color)) : std::nullopt, true, false});
  }
  const std::string plain = ui::StripRichText(text.text);
  const bool connected = text.text.find("<color=green>CONNECTED") != std::string::npos;
  // One line as wide as it is at the box's right end; a long line (connected: the ping and the
  // players too) in two.
  const float one = MeasureText(plain, std::max(font, kMinTextPixels), 0).x * 1.08f + 2 * pad0 + dot0 * 1.6f;
  const bool twoLines = one > r.width;
  const float w = std::min(r.width, one);
  const float h = twoLines ? r.height : r.height * 0.7f, pad = h * (twoLines ? 0.25f : 0.4f), dot = r.height * 0.22f;
  const Rect pill{r.x + r.width - w, r.y, w, h};
  render::Quad2D back;
  back.rect = pill;
  back.colour = Faded(theme::Colour(Role::Panel), b.alpha);
  back.radius = h / 2;
  back.borderWidth = std::max(1.0f, 1.5f * b.canvasScale);
  back.border = Faded(theme::Colour(Role::CardEdge), b.alpha);
  back.clip = b.clip;
  items.emplace_back(back);
  render::Quad2D mark;
  mark.rect = {pill.x + pad, pill.y + (h - dot) / 2, dot, dot};
  mark.colour = Faded(theme::Colour(connected ? Role::Money : Role::Locked), b.alpha);
  mark.radius = dot / 2;
  mark.clip = b.clip;
  items.emplace_back(mark);
  render::Text2D line = Line(b, {mark.rect.x + dot * 1.6f, pill.y, pill.x + w - pad - (mark.rect.x + dot * 1.6f), h}, plain,
                             20, theme::Colour(Role::Text), true);
  line.wrap = twoLines;
  line.runs = std::move(runs);
  items.emplace_back(std::move(line));
}

}  // namespace

bool DrawMenuReadout(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const engine::GameObject& o = *b.object;
  const ui::Text* text = ShownText(o);
  if (!text) return false;
  if (o.name == "NetworkInfoText" && Under(o, "Network")) {
    if (!ui::StripRichText(text->text).empty()) DrawNetworkPill(b, *text, items);
    return true;
  }
  if ((o.name == "MoneyCountText" && Under(o, "MoneyButton")) || (o.name == "RozoZiruCountText" && Under(o, "GoldButton"))) {
    // A balance reads at a glance: bold, in the bar's label size.
    render::Text2D figure = Line(b, b.rect, ui::StripRichText(text->text), 28, theme::Colour(Role::Text), true);
    figure.align = render::TextAlign::Center;
    items.emplace_back(std::move(figure));
    return true;
  }
  if (!Under(o, "PlayerInfo")) return false;
  const std::string plain = ui::StripRichText(text->text);
  if (plain.empty()) return true;
  if (o.name == "PlayerNameText") {
    items.emplace_back(Line(b, b.rect, plain, 34, theme::Colour(Role::Text), true));
  } else if (o.name == "SeasonText") {
    items.emplace_back(Line(b, b.rect, plain, 22, theme::Colour(Role::Text), true));
  } else {
    items.emplace_back(Line(b, b.rect, plain, 20, theme::Colour(Role::Muted), false));
  }
  return true;
}

}  // namespace app
