#include "app/window/EndCardDrawing.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/window/MenuPen.h"
#include "app/window/Theme.h"
#include "driving/UIGameEnd.h"
#include "driving/UIPopupGameEndContinue.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace app {
namespace {

using engine::Color;
using engine::Rect;
using theme::Role;

constexpr char32_t kVideo = 0xF03D, kClock = 0xF017;

template <class T>
const T* HolderOf(const engine::GameObject& o) {
  const engine::Transform* parent = o.transform().parent();
  const T* holder = parent ? parent->gameObject().GetComponent<T>() : nullptr;
  return holder && holder->isActiveAndEnabled() ? holder : nullptr;
}

std::string Words(const engine::Ref<ui::Text>& text) {
  const ui::Text* t = text.get();
  return t && t->gameObject().activeInHierarchy() ? ui::StripRichText(t->text) : std::string();
}

float CountdownFont(const InterfaceBox& b) { return DrawnPixels(theme::Sizes().label, b.canvasScale); }
// The room the seconds take after the bar: a gap, the clock and one or two figures.
float CountdownRoom(const InterfaceBox& b) { return CountdownFont(b) * 2.4f; }

// The continue offer: its question in the labels' weight, and the seconds left beside the bar
// that fills while the decline waits to show.
bool DrawContinuePart(const InterfaceBox& b, const UIPopupGameEndContinue& popup, std::vector<render::Item2D>& items) {
  Pen pen{b, b.alpha, items};
  const Rect& r = b.rect;
  if (popup.ContinueText && b.object == &popup.ContinueText->gameObject()) {
    const std::string words = Words(popup.ContinueText);
    if (words.empty()) return false;
    pen.Text(r, words, theme::Sizes().label, theme::Colour(Role::Text), true);
    return true;
  }
  if (!popup.TimerSlider || b.object != &popup.TimerSlider->gameObject()) return false;
  const float left = popup.timer - popup.timerTemp;
  if (left <= 0) return false;
  const float font = CountdownFont(b), gap = font * 0.5f;
  const std::string seconds = std::to_string(static_cast<int>(std::ceil(left)));
  const float x = r.x + r.width + gap, cy = r.y + r.height / 2;
  const Color muted = theme::Colour(Role::Muted);
  pen.Icon({x, cy - font * 0.6f, font, font * 1.2f}, kClock, font * 0.9f, muted);
  pen.Text({x + font * 1.2f, cy - font * 0.7f, font * 1.6f, font * 1.4f}, seconds, theme::Sizes().label,
           theme::Colour(Role::Text), true, render::TextAlign::Left);
  std::get<render::Text2D>(items.back()).tabularFigures = true;
  return false;
}

// The triple reward's second line, "WATCH ADS  EARN 3,900", the video's mark before it and the
// money's coin after, across the offer under its headline; the words that say "3X" again give
// way to it.
bool DrawOfferPart(const InterfaceBox& b, const UIGameEnd& end, const InterfaceLayout& layout,
                   std::vector<render::Item2D>& items) {
  const engine::GameObject& o = *b.object;
  auto is = [&o](const engine::Ref<ui::Text>& t) { return t && &t->gameObject() == &o; };
  if (is(end.FoldYourText) || is(end.X3Text) || is(end.EarnText) || is(end.TotalEarnText)) return true;
  if (!is(end.WatchADSText)) return false;
  const InterfaceBox* offer = end.GreenBGWatchAds ? layout.Find(*end.GreenBGWatchAds) : nullptr;
  if (!offer) return false;
  const std::string watch = Words(end.WatchADSText), earn = Words(end.EarnText), amount = Words(end.TotalEarnText);
  const Rect& card = offer->rect;
  Pen pen{b, b.alpha, items};
  const float s = b.canvasScale;
  const float font = DrawnPixels(theme::Sizes().label, s), gap = font * 0.45f, icon = font * 1.1f, coin = font * 0.95f;
  const std::string tail = earn.empty() ? amount : amount.empty() ? earn : earn + " " + amount;
  const float wWatch = MeasureText(watch, font, 0).x * 1.04f, wTail = MeasureText(tail, font, 0).x * 1.04f;
  const float spacer = tail.empty() || watch.empty() ? 0 : font;
  const float total = icon + gap + wWatch + spacer + wTail + (amount.empty() ? 0 : gap * 0.6f + coin);
  // Under the headline, in the middle of the room left below it.
  const float cy = card.y + card.height * 0.68f, line = font * 1.4f;
  float x = card.x + std::max(0.0f, (card.width - total) / 2);
  const Color ink = theme::Colour(Role::PrimaryInk);
  pen.Icon({x, cy - icon / 2, icon, icon}, kVideo, icon * 0.8f, ink);
  x += icon + gap;
  if (!watch.empty()) pen.Text({x, cy - line / 2, wWatch, line}, watch, theme::Sizes().label, ink, true);
  x += wWatch + spacer;
  if (!tail.empty()) pen.Text({x, cy - line / 2, wTail, line}, tail, theme::Sizes().label, ink, true);
  x += wTail;
  if (!amount.empty()) {
    // The coin ringed in the ink, so it stands out on the offer's own green.
    const Rect disc{x + gap * 0.6f, cy - coin / 2, coin, coin};
    pen.Quad(disc, ink, coin / 2);
    const Color money = theme::Colour(Role::Money);
    const Color light{money.r + (1 - money.r) * 0.6f, money.g + (1 - money.g) * 0.6f, money.b + (1 - money.b) * 0.6f, 1};
    const float d = coin * 0.14f;
    pen.Quad({disc.x + d, disc.y + d, coin - 2 * d, coin - 2 * d}, light, coin / 2 - d);
  }
  return true;
}

}  // namespace

void KeepRibbonsClearOfCards(InterfaceLayout& layout) {
  std::vector<std::pair<const engine::GameObject*, float>> moves;
  for (const InterfaceBox& ribbon : layout.boxes()) {
    if (!theme::IsRibbon(*ribbon.object) || ribbon.alpha <= 0.05f) continue;
    const Rect& r = ribbon.rect;
    for (const InterfaceBox& screen : layout.boxes()) {
      if (!screen.screenRoot || !screen.card || screen.alpha <= 0.05f) continue;
      const Rect& c = *screen.card;
      const float gap = 24 * ribbon.canvasScale;
      const bool across = r.y < c.y + c.height && c.y < r.y + r.height;
      // Only a ribbon at the card's left, whose right end reaches into the gap.
      if (!across || r.x + r.width / 2 >= c.x || r.x + r.width <= c.x - gap) continue;
      moves.emplace_back(ribbon.object, c.x - gap - (r.x + r.width));
      break;
    }
  }
  for (const auto& [ribbon, dx] : moves) layout.Move(*ribbon, {0, 0}, 1, {dx, 0});
}

void CentreContinueCountdown(InterfaceLayout& layout) {
  for (const InterfaceBox& b : layout.boxes()) {
    if (b.object->name != "TimerSlider") continue;
    const auto* popup = HolderOf<UIPopupGameEndContinue>(*b.object);
    if (!popup || popup->timerTemp >= popup->timer) return;
    // The bar and its seconds together in the card's middle, as the bar alone was.
    layout.Move(*b.object, {0, 0}, 1, {-CountdownRoom(b) / 2, 0});
    return;
  }
}

bool DrawEndCardPart(const InterfaceBox& b, const InterfaceLayout& layout, std::vector<render::Item2D>& items) {
  // Asked of every box each frame: the names first, the holders only for those.
  static constexpr std::string_view kParts[] = {"ContinueText", "TimerSlider", "FoldYourText", "X3Text",
                                                "EarnText",     "TotalEarnText", "WatchADSText"};
  if (std::find(std::begin(kParts), std::end(kParts), b.object->name) == std::end(kParts)) return false;
  if (const auto* popup = HolderOf<UIPopupGameEndContinue>(*b.object)) return DrawContinuePart(b, *popup, items);
  const engine::Transform* parent = b.object->transform().parent();
  if (!parent || !parent->gameObject().activeInHierarchy()) return false;
  if (const auto* end = HolderOf<UIGameEnd>(parent->gameObject())) {
    if (end->GreenBGWatchAds && &parent->gameObject() == end->GreenBGWatchAds.get()) return DrawOfferPart(b, *end, layout, items);
  }
  return false;
}

}  // namespace app
