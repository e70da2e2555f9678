/*
 * Recognises one particular text box and draws its words as a right-aligned row of pills. The rich
 * text is split at '|' into parts, and each part at its first '=' into a label and a value that
 * keeps the colour it was written in. The pills are measured at the body size, shrunk once if the
 * row is too wide for the box, and then appended to the item list from left to right. Measuring
 * and drawing share the same padding, mark and gap ratios, so a change to one must be made in the
 * other.
 */
#include "app/window/StatusLine.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/window/MenuPen.h"
#include "app/window/Theme.h"
#include "multiplayer/UIPhotonInRoom.h"
#include "multiplayer/UIPhotonShowRoom.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace app {
namespace {

using engine::Color;
using engine::Rect;
using theme::Role;

// The name alone is not enough: the parent screen must also hold this very text in its
// NetworkInfoText. When the parent has a UIPhotonShowRoom, its answer is final and the lobby is
// not asked.
bool IsStatusLine(const engine::GameObject& o) {
  if (o.name != "NetworkInfoText") return false;
  const auto* text = o.GetComponent<ui::Text>();
  const engine::Transform* parent = o.transform().parent();
  if (!text || !parent) return false;
  const engine::GameObject& screen = parent->gameObject();
  if (const auto* browser = screen.GetComponent<UIPhotonShowRoom>()) return browser->NetworkInfoText.get() == text;
  if (const auto* lobby = screen.GetComponent<UIPhotonInRoom>()) return lobby->NetworkInfoText.get() == text;
  return false;
}

// One part of the line: "PING = 67ms" as its label and its value, in the value's colour.
struct Part {
  std::string label, value;
  std::optional<Color> colour;
};

// The game's state colours (green, yellow, red) as the theme's; white or none: no state.
std::optional<Color> StateColour(const std::optional<Color>& given) {
  // A near-white colour is left out first, as it would otherwise pass the gold test below.
  if (!given || (given->r > 0.9f && given->g > 0.9f && given->b > 0.9f)) return std::nullopt;
  // Green must be strictly the strongest channel. Pure yellow (1, 1, 0) ties with red, fails here
  // and becomes gold on the next line; red is tested last because yellow has a high red too.
  if (given->g > given->r && given->g > given->b) return theme::Colour(Role::Money);
  if (given->r > 0.5f && given->g > 0.5f) return theme::Colour(Role::Gold);
  if (given->r > 0.5f) return theme::Colour(Role::Locked);
  return std::nullopt;
}

// Strips spaces at both ends, no other whitespace. A string of nothing but spaces gives an empty
// one, which PartsOf uses to drop a part.
std::string Trimmed(std::string_view s) {
  const size_t from = s.find_first_not_of(' ');
  if (from == std::string_view::npos) return {};
  return std::string(s.substr(from, s.find_last_not_of(' ') - from + 1));
}

std::vector<Part> PartsOf(const std::string& rich) {
  // The line's words with the colour each byte is written in.
  std::string plain;
  // Kept the same length as the plain text, one entry for each byte, so a byte offset in the text
  // is also an index here.
  std::vector<std::optional<Color>> colours;
  for (const ui::RichSpan& span : ui::ParseRichText(rich)) {
    plain += span.text;
    colours.insert(colours.end(), span.text.size(), span.color);
  }
  std::vector<Part> parts;
  size_t at = 0;
  // An empty tail after the last '|' still gets a pass, but its value is empty and adds no part.
  // The loop ends because the step below goes past the end by one.
  while (at <= plain.size()) {
    size_t end = plain.find('|', at);
    if (end == std::string::npos) end = plain.size();
    const std::string_view piece = std::string_view(plain).substr(at, end - at);
    const size_t equals = piece.find('=');
    Part part;
    part.label = equals == std::string_view::npos ? std::string() : Trimmed(piece.substr(0, equals));
    part.value = Trimmed(equals == std::string_view::npos ? piece : piece.substr(equals + 1));
    if (!part.value.empty()) {
      // The search starts at the '=' so that a label holding the same characters is not matched.
      // In "PING = 67ms" the '=' is at 5 and the value is found at 7, so the colour of byte 7 is
      // taken.
      const size_t first = plain.find(part.value, at + (equals == std::string_view::npos ? 0 : equals));
      if (first < colours.size()) part.colour = colours[first];
      parts.push_back(std::move(part));
    }
    at = end + 1;
  }
  return parts;
}

render::Text2D Words(const InterfaceBox& b, const Rect& r, std::string text, float pixels, Color colour, bool bold) {
  render::Text2D t;
  t.rect = r;
  t.text = std::move(text);
  t.fontSize = pixels;
  t.leastFontSize = std::min(pixels, kMinTextPixels);
  t.colour = PenFaded(colour, b.alpha);
  t.bold = bold;
  t.wrap = false;
  t.align = render::TextAlign::Left;
  t.clip = b.clip;
  t.tabularFigures = true;
  return t;
}

}  // namespace

bool DrawStatusLine(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  if (!IsStatusLine(*b.object)) return false;
  const auto* text = b.object->GetComponent<ui::Text>();
  const std::vector<Part> parts = PartsOf(text->text);
  // A line with no parts still counts as handled. Past this point there is at least one part,
  // which the gap count in the total relies on.
  if (parts.empty()) return true;
  const Rect& r = b.rect;
  const float s = b.canvasScale;
  // Measured a little wide: the bold face runs wider than the estimate.
  auto widthOf = [](const std::string& words, float pixels) { return MeasureText(words, pixels, 0).x * 1.08f; };
  float pixels = DrawnPixels(kBodyDesignPixels, s);
  // Fills one width per part and returns the row's length with the gaps between pills. At 20
  // pixels the padding is 16 a side, the mark 12 and the gap 9: 53 before the words, and pills
  // stand 10 apart.
  auto pillWidths = [&](float px, std::vector<float>& widths) {
    const float pad = px * 0.8f, mark = px * 0.6f, gap = px * 0.45f;
    float total = 0;
    widths.clear();
    for (const Part& part : parts) {
      float w = 2 * pad + mark + gap + widthOf(part.value, px);
      if (!part.label.empty()) w += widthOf(part.label, px) + gap;
      widths.push_back(w);
      total += w;
    }
    return total + px * 0.5f * static_cast<float>(parts.size() - 1);
  };
  std::vector<float> widths;
  float total = pillWidths(pixels, widths);
  // The row shrinks in proportion: 500 wide in a box of 400 takes 20 pixels down to 16, if the
  // least text size allows it. At that least size the row may still be too wide.
  if (total > r.width && total > 0) {
    pixels = std::max(kMinTextPixels, pixels * r.width / total);
    total = pillWidths(pixels, widths);
  }
  const float h = std::min(r.height, pixels * 2.1f), pad = pixels * 0.8f, mark = pixels * 0.6f, gap = pixels * 0.45f;
  const float y = r.y + (r.height - h) / 2;
  // The spare width goes to the left of the row. A row wider than its box starts at the box's left
  // edge and runs over on the right.
  float x = r.x + std::max(0.0f, r.width - total);
  Pen pen{b, b.alpha, items};
  for (size_t i = 0; i < parts.size(); ++i) {
    const Part& part = parts[i];
    const Rect pill{x, y, widths[i], h};
    render::Quad2D& back = pen.Quad(pill, theme::Colour(Role::Panel), h / 2);
    back.borderWidth = std::max(1.0f, 1.5f * s);
    back.border = PenFaded(theme::Colour(Role::CardEdge), b.alpha);
    const std::optional<Color> state = StateColour(part.colour);
    const Color value = state.value_or(theme::Colour(Role::Text));
    float at = pill.x + pad;
    // A state (the ping, the network) leads with its colour's dot; a count with a figure.
    if (state) {
      // The dot is 0.8 of the mark and centred in its slot: a mark of 12 gives a dot of 9.6, set
      // in by 1.2. The radius of half its side makes it a circle.
      pen.Quad({at + (mark - mark * 0.8f) / 2, y + (h - mark * 0.8f) / 2, mark * 0.8f, mark * 0.8f}, value, mark * 0.4f);
    } else {
      pen.Icon({at, y, mark, h}, theme::icon::kUser, pixels * 0.8f, theme::Colour(Role::Muted));
    }
    at += mark + gap;
    if (!part.label.empty()) {
      const float w = widthOf(part.label, pixels);
      items.emplace_back(Words(b, {at, y, w, h}, part.label, pixels, theme::Colour(Role::Muted), false));
      at += w + gap;
    }
    // The value's box reaches half a padding into the pill's right margin, as slack for words that
    // run wider than the estimate.
    items.emplace_back(Words(b, {at, y, pill.x + pill.width - pad - at + pad * 0.5f, h}, part.value, pixels, value, true));
    // This step must match the gap counted in pillWidths, or the row no longer ends at the box's
    // right edge.
    x += widths[i] + pixels * 0.5f;
  }
  return true;
}

}  // namespace app
