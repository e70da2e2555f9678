#include "app/window/DayCards.h"

#include <algorithm>
#include <string>

#include "app/window/MenuPen.h"
#include "app/window/Theme.h"

#include "platform/ui/StateMark.h"
#include "services/UIDailyReward.h"
#include "texts/LanguageManager.h"

namespace app {
namespace {

using engine::Rect;

bool Below(const engine::GameObject& o, const engine::GameObject& above) {
  const engine::Transform* parent = o.transform().parent();
  return parent && parent->IsChildOf(above.transform());
}

// Shares of the card's height.
constexpr float kCarTop = 0.21f, kCarBottom = 0.49f, kWord = 0.53f;

}  // namespace

Rect DayCarSlot(const Rect& card) {
  return {card.x + card.width * 0.08f, card.y + card.height * kCarTop, card.width * 0.84f, card.height * (kCarBottom - kCarTop)};
}

void LayDayCards(std::vector<InterfaceBox>& boxes, std::size_t first) {
  if (first >= boxes.size()) return;
  const auto* calendar = boxes[first].object->GetComponent<UIDailyReward>();
  if (!calendar) return;
  for (const UIDailyReward::Day& day : calendar->daySettings) {
    const ui::Button* button = day.DayButton.get();
    if (!button) continue;
    const engine::GameObject& card = button->gameObject();
    std::size_t at = first;
    while (at < boxes.size() && boxes[at].object != &card) ++at;
    if (at >= boxes.size()) continue;
    const Rect r = boxes[at].rect;
    const float s = boxes[at].canvasScale;
    std::size_t end = at + 1;
    while (end < boxes.size() && Below(*boxes[end].object, card)) ++end;
    for (std::size_t b = at + 1; b < end; ++b) {
      InterfaceBox& box = boxes[b];
      const std::string& name = box.object->name;
      if (name == "DayPriceText" || name == "DayCurrency") {
        // A day that pays nothing shows no "0": its day and its state say all there is.
        if (day.Price <= 0 && !day.RewardCarActive) box.alpha = 0;
        // A car day shows the car and its word: the money it pays when the car is owned
        // already would read as its price.
        if (day.RewardCarActive && name == "DayPriceText") box.alpha = 0;
        if (day.RewardCarActive) box.rect.y = r.y + r.height * kWord;
      }
      if (name == "FrameBG" || name == "DayConfirmCheckBG" || name == "DayLockCheckBG") {
        const float dx = 0, dy = day.RewardCarActive ? r.y + r.height - 4 * s - box.rect.height - box.rect.y : 0;
        const Rect from = box.rect;
        // Today's claim pill takes the card's width, for its icon and its word.
        Rect to{from.x + dx, from.y + dy, from.width, from.height};
        if (name == "FrameBG") to = {r.x + 8 * s, to.y + to.height / 2 - 26 * s, r.width - 16 * s, 52 * s};
        box.rect = to;
        for (std::size_t c = b + 1; c < end && Below(*boxes[c].object, *box.object); ++c) {
          boxes[c].rect = name == "FrameBG" ? to : Rect{boxes[c].rect.x + dx, boxes[c].rect.y + dy, boxes[c].rect.width, boxes[c].rect.height};
        }
      }
    }
    // Today's card stands raised, with all that is on it.
    const auto* state = card.GetComponent<ui::StateMark>();
    if (state && state->kind == ui::StateMark::Kind::Choice && state->IsOn()) {
      for (std::size_t b = at; b < end; ++b) boxes[b].rect.y -= 8 * s;
    }
  }
}

bool DrawQuietDay(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  if (b.object->name.rfind("Day", 0) != 0) return false;
  const engine::Transform* parent = b.object->transform().parent();
  const auto* calendar = parent ? parent->gameObject().GetComponent<UIDailyReward>() : nullptr;
  if (!calendar || !calendar->isActiveAndEnabled()) return false;
  for (const UIDailyReward::Day& day : calendar->daySettings) {
    const ui::Button* button = day.DayButton.get();
    if (!button || &button->gameObject() != b.object) continue;
    if (day.Price > 0 || day.RewardCarActive) return false;
    // A day that pays nothing says so where a reward would be, so the card reads as a step of
    // the run, not as one left blank.
    const LanguageManager* texts = LanguageManager::Instance.get();
    if (!texts || texts->NoRewardText.empty()) return false;
    const Rect& r = b.rect;
    const float pad = 6 * b.canvasScale;
    const Rect body{r.x + pad, r.y + r.height * 0.3f, r.width - 2 * pad, r.height * 0.32f};
    render::Text2D t;
    t.rect = body;
    t.text = texts->NoRewardText;
    t.fontSize = DrawnPixels(kBodyDesignPixels, b.canvasScale);
    t.leastFontSize = kMinTextPixels;
    t.colour = PenFaded(theme::Colour(theme::Role::Muted), b.alpha);
    t.bold = true;
    // Two lines where one would not hold it.
    t.wrap = MeasureText(t.text, t.fontSize, 0).x > body.width;
    t.clip = b.clip;
    items.emplace_back(std::move(t));
    return false;
  }
  return false;
}

}  // namespace app
