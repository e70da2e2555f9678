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

// The continue offer: its question as the card's heading under the result, between a title's
// size and a label's, and the seconds left beside the bar that fills while the decline waits
// to show.
bool DrawContinuePart(const InterfaceBox& b, const UIPopupGameEndContinue& popup, std::vector<render::Item2D>& items) {
  Pen pen{b, b.alpha, items};
  const Rect& r = b.rect;
  if (popup.ContinueText && b.object == &popup.ContinueText->gameObject()) {
    const std::string words = Words(popup.ContinueText);
    if (words.empty()) return false;
    pen.Text(r, words, (theme::Sizes().title + theme::Sizes().label) / 2, theme::Colour(Role::Text), true);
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

// The triple reward as a compact offer on its section of the card: its headline ("3X NOW") and
// what it pays ("EARN 3,900" and the money's coin) at the left, the video's green pill
// ("WATCH ADS") at the right; the words that say "3X" again give way to it.
bool DrawOfferPart(const InterfaceBox& b, const UIGameEnd& end, const InterfaceLayout& layout,
                   std::vector<render::Item2D>& items) {
  const engine::GameObject& o = *b.object;
  auto is = [&o](const engine::Ref<ui::Text>& t) { return t && &t->gameObject() == &o; };
  if (is(end.FoldYourText) || is(end.X3Text) || is(end.EarnText) || is(end.TotalEarnText) || is(end.X3NowText)) return true;
  if (!is(end.WatchADSText)) return false;
  const InterfaceBox* offer = end.GreenBGWatchAds ? layout.Find(*end.GreenBGWatchAds) : nullptr;
  if (!offer) return false;
  const std::string watch = Words(end.WatchADSText), earn = Words(end.EarnText), amount = Words(end.TotalEarnText);
  const std::string headline = Words(end.X3NowText);
  const Rect& card = offer->rect;
  Pen pen{b, b.alpha, items};
  const float s = b.canvasScale, pad = theme::Sizes().backingPad * 3 * s;
  const float font = DrawnPixels(theme::Sizes().label, s), gap = font * 0.45f, icon = font * 1.1f, coin = font * 0.9f;
  const float headPixels = (theme::Sizes().title + theme::Sizes().label) / 2;
  const float headFont = DrawnPixels(headPixels, s);
  // The pill: the video's mark and the words, a label's height of room around them.
  const float wWatch = MeasureText(watch, font, 0).x * 1.04f;
  const float pillH = std::min(card.height - pad, font * 2.6f);
  const float pillW = std::min(card.width * 0.55f, icon + gap + wWatch + font * 2.4f);
  const Rect pill{card.x + card.width - pad - pillW, card.y + (card.height - pillH) / 2, pillW, pillH};
  pen.Quad({pill.x, pill.y + 3 * s, pill.width, pill.height}, theme::Colour(Role::Shadow), pillH / 2).softness = 6 * s;
  render::Quad2D& face = pen.Quad(pill, theme::Colour(Role::Money), pillH / 2);
  face.topLight = 0.18f;
  const Color ink = theme::Colour(Role::PrimaryInk);
  const float inside = std::min(icon + gap + wWatch, pill.width - font * 1.2f);
  float x = pill.x + (pill.width - inside) / 2;
  const float cy = pill.y + pill.height / 2, line = font * 1.4f;
  pen.Icon({x, cy - icon / 2, icon, icon}, kVideo, icon * 0.8f, ink);
  x += icon + gap;
  if (!watch.empty()) pen.Text({x, cy - line / 2, pill.x + pill.width - font * 0.6f - x, line}, watch, theme::Sizes().label, ink, true);
  // At the left: the headline over what it pays.
  const float left = card.x + pad, room = pill.x - gap - left;
  const float headLine = headFont * 1.3f, blockH = (headline.empty() ? 0 : headLine) + line;
  const float top = card.y + (card.height - blockH) / 2;
  if (!headline.empty()) {
    pen.Text({left, top, room, headLine}, headline, headPixels, theme::Colour(Role::Text), true, render::TextAlign::Left);
  }
  const float payY = top + (headline.empty() ? 0 : headLine);
  float px = left;
  if (!earn.empty()) {
    const float wEarn = std::min(MeasureText(earn, font, 0).x, room);
    pen.Text({px, payY, wEarn, line}, earn, theme::Sizes().label, theme::Colour(Role::Muted), true, render::TextAlign::Left);
    px += wEarn + gap * 0.5f;
  }
  if (!amount.empty()) {
    const float wAmount = std::min(MeasureText(amount, font, 0).x, std::max(0.0f, left + room - px - coin - gap));
    pen.Text({px, payY, wAmount, line}, amount, theme::Sizes().label, theme::Colour(Role::Text), true, render::TextAlign::Left);
    std::get<render::Text2D>(items.back()).tabularFigures = true;
    px += wAmount + gap * 0.3f;
    // The money's coin as the rewards above show it.
    pen.Quad({px, payY + (line - coin) / 2, coin, coin}, theme::Colour(Role::Money), coin / 2);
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
  static constexpr std::string_view kParts[] = {"ContinueText", "TimerSlider",   "FoldYourText", "X3Text",
                                                "EarnText",     "TotalEarnText", "WatchADSText", "X3NowText"};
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
