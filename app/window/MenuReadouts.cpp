#include "app/window/MenuReadouts.h"

#include <algorithm>
#include <optional>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "app/window/Theme.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "services/UILuckyWheel.h"
#include "texts/LanguageManager.h"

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
  t.tabularFigures = true;
  return t;
}

// The game's status colours as the theme's.
Color StatusColour(const Color& given) {
  if (given.g > 0.5f && given.r < 0.5f) return theme::Colour(Role::Money);
  if (given.r > 0.5f && given.g > 0.5f) return theme::Colour(Role::Gold);
  if (given.r > 0.5f) return theme::Colour(Role::Locked);
  return theme::Colour(Role::Text);
}

// "NETWORK STATUS = NOT CONNECTED" as "NOT CONNECTED", "PING = 42ms | NETWORK STATUS = CONNECTED |
// ONLINE PLAYER = 9" as "CONNECTED  42 ms", in the player's language; empty: another line.
std::string ShortState(const std::string& plain, bool connected) {
  const LanguageManager* table = LanguageManager::Instance.get();
  if (!table) return {};
  if (!connected) return plain == "NETWORK STATUS = NOT CONNECTED" ? table->NetworkNotConnectedText : std::string();
  static constexpr std::string_view kPing = "PING = ", kRest = "ms | NETWORK STATUS = CONNECTED | ONLINE PLAYER = ";
  const std::size_t digits = plain.find_first_not_of("0123456789", kPing.size());
  if (plain.rfind(kPing, 0) != 0 || digits == kPing.size() || digits == std::string::npos ||
      plain.compare(digits, kRest.size(), kRest) != 0) {
    return {};
  }
  return table->NetworkConnectedText + "  " + plain.substr(kPing.size(), digits - kPing.size()) + " ms";
}

void DrawNetworkPill(const InterfaceBox& b, const ui::Text& text, std::vector<render::Item2D>& items) {
  const Rect& r = b.rect;
  const float font = 20 * b.canvasScale;
  const float pad0 = r.height * 0.28f, dot0 = r.height * 0.22f;
  std::vector<render::TextRun> runs;
  for (const ui::RichSpan& span : ui::ParseRichText(text.text)) {
    runs.push_back({span.text, span.color ? std::optional<Color>(StatusColour(*span.color)) : std::nullopt, true, false});
  }
  std::string plain = ui::StripRichText(text.text);
  const bool connected = text.text.find("<color=green>CONNECTED") != std::string::npos;
  // The plain states read as the table's short word by the dot (and the ping, when connected);
  // a refusal keeps all its words, which say what to do.
  if (std::string state = ShortState(plain, connected); !state.empty()) {
    plain = std::move(state);
    runs.clear();
  }
  // One line as wide as it is at the box's right end; a long line (connected: the ping and the
  // players too) in two.
  const float one = MeasureText(plain, std::max(font, kMinTextPixels), 0).x * 1.08f + 2 * pad0 + dot0 * 1.6f;
  const bool twoLines = one > r.width;
  const float w = std::min(r.width, one);
  const float base = twoLines ? r.height : r.height * 0.7f, pad = base * (twoLines ? 0.25f : 0.4f), dot = r.height * 0.22f;
  // A refusal says what to do at its end: the pill grows down until all of it is in.
  float h = base;
  if (twoLines) {
    const float words = w - 2 * pad - dot * 1.6f;
    h = std::max(base, MeasureText(plain, std::max(font, kMinTextPixels), words).y * 1.1f + pad);
  }
  const Rect pill{r.x + r.width - w, r.y, w, h};
  render::Quad2D back;
  back.rect = pill;
  back.colour = Faded(theme::Colour(Role::Panel), b.alpha);
  back.radius = base / 2;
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

// "25000" as "25,000": a figure reads at a glance with its thousands apart.
std::string Grouped(const std::string& figure) {
  if (figure.empty() || figure.size() > 15 || figure.find_first_not_of("0123456789") != std::string::npos) return figure;
  std::string out;
  const size_t lead = figure.size() % 3 == 0 ? 3 : figure.size() % 3;
  out = figure.substr(0, lead);
  for (size_t i = lead; i < figure.size(); i += 3) {
    out.push_back(',');
    out.append(figure, i, 3);
  }
  return out;
}

void Disc(const InterfaceBox& b, float cx, float cy, float side, Color colour, std::vector<render::Item2D>& items) {
  render::Quad2D q;
  q.rect = {cx - side / 2, cy - side / 2, side, side};
  q.colour = Faded(colour, b.alpha);
  q.radius = side / 2;
  q.clip = b.clip;
  items.emplace_back(q);
}

// A coin of its currency: a darker rim round its face.
void Coin(const InterfaceBox& b, float cx, float cy, float side, bool gold, std::vector<render::Item2D>& items) {
  const Color face = theme::Colour(gold ? Role::Gold : Role::Money);
  Disc(b, cx, cy, side, {face.r * 0.6f, face.g * 0.6f, face.b * 0.6f, face.a}, items);
  Disc(b, cx, cy, side * 0.7f, face, items);
}

void Icon(const InterfaceBox& b, const Rect& rect, char32_t glyph, float pixels, Color colour,
          std::vector<render::Item2D>& items) {
  render::Text2D t;
  t.rect = rect;
  t.text = theme::Glyph(glyph);
  t.fontSize = pixels;
  t.colour = Faded(colour, b.alpha);
  t.wrap = false;
  t.clip = b.clip;
  t.icon = true;
  items.emplace_back(std::move(t));
}

// A figure with its coin before it, centred on the box; `pixels` in design pixels.
void FigureWithCoin(const InterfaceBox& b, const std::string& figure, float pixels, Color ink, bool gold,
                    std::vector<render::Item2D>& items) {
  const Rect& r = b.rect;
  const float font = std::max(pixels * b.canvasScale, kMinTextPixels);
  const float coin = font * 0.95f, gap = font * 0.3f;
  const float w = MeasureText(figure, font, 0).x * 1.06f;
  const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  const float x0 = cx - (coin + gap + w) / 2;
  Coin(b, x0 + coin / 2, cy, coin, gold, items);
  render::Text2D t = Line(b, {x0 + coin + gap, cy - font, w + 2, 2 * font}, figure, pixels, ink, true);
  items.emplace_back(std::move(t));
}

bool IsNamed(const engine::GameObject& o, std::string_view name, std::string_view holderStart) {
  if (o.name != name) return false;
  const engine::Transform* parent = o.transform().parent();
  return parent && parent->gameObject().name.rfind(holderStart, 0) == 0;
}

// The daily reward's cards and the lucky wheel: true when it drew the object's text.
bool DrawRewardReadout(const InterfaceBox& b, const ui::Text& text, std::vector<render::Item2D>& items) {
  const engine::GameObject& o = *b.object;
  const std::string plain = ui::StripRichText(text.text);
  const float side = std::min(b.rect.width, b.rect.height);
  if (IsNamed(o, "DayPriceText", "Day")) {
    // Gold's figure is amber, money's green, as the game paints them.
    const bool gold = text.color.r > 0.5f && text.color.g > 0.5f && text.color.b < 0.5f;
    FigureWithCoin(b, Grouped(plain), 26, theme::Colour(gold ? Role::Gold : Role::Text), gold, items);
    return true;
  }
  if (IsNamed(o, "DayLockCheckBGLabel", "DayLockCheckBG")) {
    Icon(b, b.rect, theme::icon::kLock, std::max(side * 0.7f, 22 * b.canvasScale), theme::Colour(Role::Muted), items);
    return true;
  }
  if (IsNamed(o, "DayConfirmCheckBGLabel", "DayConfirmCheckBG")) {
    const float disc = std::max(side * 0.9f, 40 * b.canvasScale);
    Disc(b, b.rect.x + b.rect.width / 2, b.rect.y + b.rect.height / 2, disc, theme::Colour(Role::Money), items);
    Icon(b, b.rect, theme::icon::kCheck, disc * 0.55f, theme::Colour(Role::PrimaryInk), items);
    return true;
  }
  if (IsNamed(o, "FrameBGLabel", "FrameBG")) {
    // Today's reward: a claim pill across the card's foot, its gift icon and its word on it.
    const float h = std::min(b.rect.height, 50 * b.canvasScale);
    const float w = b.rect.width;
    const float cx = b.rect.x + b.rect.width / 2, cy = b.rect.y + b.rect.height / 2;
    render::Quad2D pill;
    pill.rect = {cx - w / 2, cy - h / 2, w, h};
    pill.colour = Faded(theme::Colour(Role::Primary), b.alpha);
    pill.radius = h / 2;
    pill.topLight = 0.3f;
    pill.clip = b.clip;
    items.emplace_back(pill);
    const LanguageManager* texts = LanguageManager::Instance.get();
    const std::string word = texts ? texts->ClaimText : std::string();
    const float icon = h * 0.5f;
    if (word.empty()) {
      Icon(b, pill.rect, 0xF06B, icon, theme::Colour(Role::PrimaryInk), items);
      return true;
    }
    // The icon, then the word, together about the pill's middle; the word smaller where the pill is short of room.
    float pixels = std::max(kMinTextPixels, 24 * b.canvasScale);
    const float room = w - icon * 1.4f - h * 0.5f;
    float words = MeasureText(word, pixels, 0).x * 1.08f;
    if (words > room && words > 0) {
      pixels = std::max(kMinTextPixels, pixels * room / words);
      words = MeasureText(word, pixels, 0).x * 1.08f;
    }
    const float x = cx - (icon * 1.4f + words) / 2;
    Icon(b, {x, pill.rect.y, icon, h}, 0xF06B, icon, theme::Colour(Role::PrimaryInk), items);
    render::Text2D t = Line(b, {x + icon * 1.4f, pill.rect.y, words, h}, word, 24, theme::Colour(Role::PrimaryInk), true);
    t.fontSize = pixels;
    t.leastFontSize = std::min(pixels, kMinTextPixels);
    items.emplace_back(std::move(t));
    return true;
  }
  // The wheel's card stands a step smaller than the window's scale: its buttons' words a step
  // up, so they read at the window's body size.
  constexpr float kWheelButtonPixels = 28;
  if (IsNamed(o, "SpendCountText", "SpinButton")) {
    FigureWithCoin(b, Grouped(plain), kWheelButtonPixels, theme::Colour(Role::PrimaryInk), false, items);
    return true;
  }
  if (IsNamed(o, "SpinText", "SpinButton") || IsNamed(o, "WatchAdText", "WatchAdButton") ||
      IsNamed(o, "FreeSpinText", "WatchAdButton")) {
    const float font = std::max(kWheelButtonPixels * b.canvasScale, kMinTextPixels);
    const float w = MeasureText(plain, font, 0).x * 1.1f + 2, cx = b.rect.x + b.rect.width / 2, cy = b.rect.y + b.rect.height / 2;
    render::Text2D t = Line(b, {cx - w / 2, cy - font * 0.7f, w, font * 1.4f}, plain, kWheelButtonPixels,
                            theme::Colour(o.name == "SpinText" ? Role::PrimaryInk : Role::Text), true);
    t.align = render::TextAlign::Center;
    t.tabularFigures = false;
    items.emplace_back(std::move(t));
    return true;
  }
  if (o.name == "Pointer" && plain == "v") {
    // The wheel's pointer: a marker pointing down at the slice it names.
    Icon(b, b.rect, 0xF0D7, std::max(side, 60 * b.canvasScale), theme::Colour(Role::Primary), items);
    return true;
  }
  const engine::Transform* parent = o.transform().parent();
  const bool onSlice = parent && parent->gameObject().name.rfind("Slice", 0) == 0;
  if (onSlice && (o.name == "PriceCurrency" || o.name == "PriceText")) {
    // Where the slice turned it: its box's middle about the slice's pivot.
    const Rect& r = b.rect;
    const float px = r.x + b.pivot.x * r.width, py = r.y + b.pivot.y * r.height;
    const float dx = r.x + r.width / 2 - px, dy = r.y + r.height / 2 - py;
    const float a = b.rotationDegrees * 3.14159265f / 180;
    float cx = px + dx * std::cos(a) + dy * std::sin(a), cy = py - dx * std::sin(a) + dy * std::cos(a);
    const bool gold = text.color.r > text.color.g;
    const float pixels = std::max(static_cast<float>(text.fontSize) * b.scale, kMinTextPixels);
    // The prize with its thousands apart, in its currency's colour, along the slice's middle
    // and never upside down: the lower slices' figures turn half a turn to read.
    float turn = std::fmod(b.rotationDegrees, 360.0f);
    if (turn > 180) turn -= 360;
    if (turn <= -180) turn += 360;
    if (turn > 90) turn -= 180;
    if (turn < -90) turn += 180;
    // A slice across the wheel's middle would stand its figure on end: from the diagonals to
    // the middle the figure turns level (the turn and the move grow smoothly, so a spinning
    // wheel's figures never jump), out along the slice, its coin nearer the hub for the room.
    const float level = std::clamp((std::fabs(turn) - 45) / 45, 0.0f, 1.0f);
    if (level > 0) {
      // Along the slice's axis, out from the wheel's middle: the share of its way out it keeps.
      const float k = 1 - level * (o.name == "PriceCurrency" ? 0.6f : 0.2f);
      const float along = o.transform().localPosition.y * b.canvasScale, axis = b.rotationDegrees * 3.14159265f / 180;
      cx -= std::sin(axis) * along * (k - 1);
      cy -= std::cos(axis) * along * (k - 1);
      turn *= 1 - level;
    }
    if (o.name == "PriceCurrency") {
      // A slice's currency as its coin: its words would run into the next slice's.
      Coin(b, cx, cy, std::max(pixels * 1.3f, 18 * b.canvasScale), gold, items);
      return true;
    }
    const std::string figure = Grouped(plain);
    const float w = MeasureText(figure, pixels, 0).x * 1.1f, h = pixels * 1.4f;
    render::Text2D t = Line(b, {cx - w / 2, cy - h / 2, w, h}, figure, pixels / std::max(0.01f, b.canvasScale),
                            theme::Colour(gold ? Role::Gold : Role::Money), true);
    t.align = render::TextAlign::Center;
    t.rotationDegrees = turn;
    render::Text2D shade = t;
    shade.rect.x += std::max(1.0f, pixels / 16);
    shade.rect.y += std::max(1.0f, pixels / 16);
    shade.colour = {0, 0, 0, t.colour.a * 0.5f};
    items.emplace_back(std::move(shade));
    items.emplace_back(std::move(t));
    return true;
  }
  const bool onWheel = parent && parent->gameObject().name.rfind("LuckyWheel", 0) == 0;
  if (onWheel && (o.name == "RozoZiruCountText" || o.name == "MoneyCountText")) {
    // The balances as the bars show them: a pill with the coin and the figure.
    const bool gold = o.name == "RozoZiruCountText";
    const float w = 180 * b.canvasScale, h = 56 * b.canvasScale;
    const float cx = b.rect.x + b.rect.width / 2, cy = b.rect.y + b.rect.height / 2;
    render::Quad2D pill;
    pill.rect = {cx - w / 2, cy - h / 2, w, h};
    pill.colour = Faded(theme::Colour(Role::Card), b.alpha);
    pill.radius = h / 2;
    pill.borderWidth = std::max(1.0f, 1.5f * b.canvasScale);
    pill.border = Faded(theme::Colour(Role::CardEdge), b.alpha);
    pill.clip = b.clip;
    items.emplace_back(pill);
    InterfaceBox inside = b;
    inside.rect = pill.rect;
    FigureWithCoin(inside, plain, 24, theme::Colour(Role::Text), gold, items);
    return true;
  }
  return false;
}

// The prize the wheel's line names: its title line, then the amount and its currency.
struct Prize {
  std::string title, amount;
  bool gold = false;
};

std::optional<Prize> PrizeIn(const std::string& line) {
  const size_t cut = line.find('\n');
  if (cut == std::string::npos) return std::nullopt;
  const std::string rest = line.substr(cut + 1);
  const size_t space = rest.find(' ');
  if (space == std::string::npos) return std::nullopt;
  const std::string unit = rest.substr(space + 1);
  if (unit != "ZIRODEZA" && unit != "ROZOZIRU") return std::nullopt;
  return Prize{line.substr(0, cut), Grouped(rest.substr(0, space)), unit == "ROZOZIRU"};
}

void DrawBanner(const InterfaceBox& b, const Rect& wheel, const Prize& prize, std::vector<render::Item2D>& items) {
  const float s = b.canvasScale;
  const float w = std::max(wheel.width * 1.1f, 520 * s), h = std::max(wheel.height * 0.42f, 170 * s);
  const float cx = wheel.x + wheel.width / 2, cy = wheel.y + wheel.height / 2;
  const Rect ribbon{cx - w / 2, cy - h / 2, w, h};
  render::Quad2D shadow;
  shadow.rect = {ribbon.x - 12 * s, ribbon.y - 6 * s, ribbon.width + 24 * s, ribbon.height + 24 * s};
  shadow.colour = Faded(theme::Colour(Role::Shadow), b.alpha);
  shadow.radius = 28 * s;
  shadow.softness = 24 * s;
  items.emplace_back(shadow);
  render::Quad2D back;
  back.rect = ribbon;
  const Color panel = theme::Colour(Role::Panel);
  back.colour = Faded({panel.r, panel.g, panel.b, 1}, b.alpha);
  back.radius = theme::Sizes().radius * s;
  back.borderWidth = std::max(2.0f, 3 * s);
  back.border = Faded(theme::Colour(Role::Primary), b.alpha);
  back.topLight = 0.12f;
  items.emplace_back(back);
  render::Text2D title = Line(b, {ribbon.x, ribbon.y + h * 0.08f, w, h * 0.36f}, prize.title, 40,
                              theme::Colour(Role::Primary), true);
  title.align = render::TextAlign::Center;
  items.emplace_back(std::move(title));
  InterfaceBox amount = b;
  amount.rect = {ribbon.x, ribbon.y + h * 0.44f, w, h * 0.46f};
  amount.clip = {0, 0, -1, -1};
  FigureWithCoin(amount, prize.amount, 60, theme::Colour(prize.gold ? Role::Gold : Role::Money), prize.gold, items);
}

}  // namespace

bool DrawWheelPrize(const InterfaceBox& b, const InterfaceLayout& layout, std::vector<render::Item2D>& items) {
  const engine::GameObject& o = *b.object;
  if (o.name != "InfoText" && o.name != "Pointer") return false;
  const engine::Transform* parent = o.transform().parent();
  const auto* wheel = parent ? parent->gameObject().GetComponent<UILuckyWheel>() : nullptr;
  const ui::Text* line = wheel ? wheel->InfoText.get() : nullptr;
  if (!line || !ShownText(line->gameObject())) return false;
  const std::optional<Prize> prize = PrizeIn(ui::StripRichText(line->text));
  if (!prize) return false;
  if (&o == &line->gameObject()) return true;
  const engine::GameObject* pivot = wheel->LuckyWheelPivot.get();
  const InterfaceBox* disc = pivot ? layout.Find(*pivot) : nullptr;
  if (!disc) return false;
  // The pointer first: the banner lies over the wheel, not over the slice the pointer names.
  const ui::Text* pointer = ShownText(o);
  if (pointer) DrawRewardReadout(b, *pointer, items);
  DrawBanner(b, disc->rect, *prize, items);
  return true;
}

bool DrawMenuReadout(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const engine::GameObject& o = *b.object;
  const ui::Text* text = ShownText(o);
  if (!text) return false;
  if (DrawRewardReadout(b, *text, items)) return true;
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
