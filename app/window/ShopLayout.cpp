#include "app/window/ShopLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace app {
namespace {

using engine::Rect;

bool Below(const engine::GameObject& o, const engine::GameObject& above) {
  const engine::Transform* parent = o.transform().parent();
  return parent && parent->IsChildOf(above.transform());
}

bool Shown(const InterfaceBox& b) { return b.alpha > 0.05f && b.rect.width > 0 && b.rect.height > 0; }

// The index just past `at` and everything below it.
std::size_t End(const std::vector<InterfaceBox>& boxes, std::size_t at) {
  std::size_t b = at + 1;
  while (b < boxes.size() && Below(*boxes[b].object, *boxes[at].object)) ++b;
  return b;
}

// Moves a box and all below it by (dx, dy).
void Shift(std::vector<InterfaceBox>& boxes, std::size_t at, float dx, float dy) {
  const std::size_t end = End(boxes, at);
  for (std::size_t b = at; b < end; ++b) {
    boxes[b].rect.x += dx;
    boxes[b].rect.y += dy;
  }
}

// Label size of the chips, in design pixels (the type scale's labels), and their least in window pixels.
constexpr float kChipLabel = 24, kChipHeight = 46, kChipGap = 10, kArrowGap = 10;

void LayChips(std::vector<InterfaceBox>& boxes, std::size_t row, float canvasWidth) {
  const engine::GameObject& list = *boxes[row].object;
  std::vector<std::size_t> chips;
  std::vector<std::string> words;
  for (std::size_t b = row + 1, bEnd = End(boxes, row); b < bEnd; b = End(boxes, b)) {
    if (!Shown(boxes[b]) || !boxes[b].object->GetComponent<ui::Button>()) continue;
    std::string word;
    for (std::size_t c = b + 1, cEnd = End(boxes, b); c < cEnd; ++c) {
      if (const auto* t = boxes[c].object->GetComponent<ui::Text>(); t && t->isActiveAndEnabled()) word = ui::StripRichText(t->text);
    }
    chips.push_back(b);
    words.push_back(word);
  }
  if (chips.size() < 2) return;
  const float s = boxes[row].canvasScale;
  // The shop's arrows either side of the row, in the row's holder.
  const engine::GameObject* holder = list.transform().parent() ? &list.transform().parent()->gameObject() : nullptr;
  if (holder && holder->name != "Categories") holder = nullptr;
  // The arrows either side, when the holder has them.
  std::vector<std::size_t> arrows;
  std::size_t at = row;
  while (holder && at > 0 && boxes[at].object != holder) --at;
  if (holder && boxes[at].object == holder) {
    for (std::size_t c = at + 1, cEnd = End(boxes, at); c < cEnd; c = End(boxes, c)) {
      if (c != row && Shown(boxes[c]) && boxes[c].object->GetComponent<ui::Button>()) arrows.push_back(c);
    }
  }
  float arrowWidth = 0;
  for (std::size_t a : arrows) arrowWidth += boxes[a].rect.width + kArrowGap * s;
  // One label size along the row: the type scale's, smaller only as the window's width needs.
  const float room = canvasWidth - 2 * 24 * s - arrowWidth;
  float pixels = std::max(kChipLabel * s, kMinTextPixels);
  std::vector<float> widths(chips.size());
  for (;;) {
    float total = kChipGap * s * static_cast<float>(chips.size() - 1);
    for (std::size_t i = 0; i < chips.size(); ++i) {
      widths[i] = std::max(2.2f * pixels, MeasureText(words[i], pixels, 0).x * 1.08f + 1.8f * pixels);
      total += widths[i];
    }
    if (total <= room || pixels <= kMinTextPixels) {
      const float h = std::max(kChipHeight * s, pixels * 2);
      const float middle = boxes[row].rect.y + boxes[row].rect.height / 2, cx = canvasWidth / 2;
      float x = cx - total / 2;
      for (std::size_t i = 0; i < chips.size(); ++i) {
        const std::size_t at = chips[i];
        const Rect from = boxes[at].rect, to{x, middle - h / 2, widths[i], h};
        x += widths[i] + kChipGap * s;
        boxes[at].rect = to;
        for (std::size_t c = at + 1, cEnd = End(boxes, at); c < cEnd; ++c) {
          InterfaceBox& in = boxes[c];
          if (const auto* t = in.object->GetComponent<ui::Text>()) {
            // The word across the whole chip, at the row's size.
            in.rect = to;
            if (t->fontSize > 0) in.scale = pixels / static_cast<float>(t->fontSize);
          } else {
            const float fx = from.width > 0 ? to.width / from.width : 1, fy = from.height > 0 ? to.height / from.height : 1;
            in.rect = {to.x + (in.rect.x - from.x) * fx, to.y + (in.rect.y - from.y) * fy, in.rect.width * fx, in.rect.height * fy};
          }
        }
      }
      boxes[row].rect = {cx - total / 2, middle - h / 2, total, h};
      // The arrows just outside the row's ends, the back one at its left.
      for (std::size_t a : arrows) {
        const Rect& r = boxes[a].rect;
        const bool left = r.x + r.width / 2 < cx;
        const float nx = left ? cx - total / 2 - kArrowGap * s - r.width : cx + total / 2 + kArrowGap * s;
        Shift(boxes, a, nx - r.x, middle - (r.y + r.height / 2));
      }
      return;
    }
    pixels = std::max(kMinTextPixels, pixels - 0.5f);
  }
}

// A card's price and its coin (a holder of the figure, then the coin) at the body size: the
// game sets them small. The figure grows leftwards from its right end, the coin just after it,
// the pair about the holder's middle.
void GrowPriceLine(std::vector<InterfaceBox>& boxes, std::size_t holder, float designPixels) {
  std::size_t figure = boxes.size(), coin = boxes.size();
  for (std::size_t c = holder + 1, cEnd = End(boxes, holder); c < cEnd; ++c) {
    const auto* t = boxes[c].object->GetComponent<ui::Text>();
    if (t && t->fontSize > 0 && figure == boxes.size()) figure = c;
    else if (!t && coin == boxes.size()) coin = c;
  }
  if (figure >= boxes.size()) return;
  InterfaceBox& f = boxes[figure];
  const float given = static_cast<float>(f.object->GetComponent<ui::Text>()->fontSize);
  const float k = designPixels * f.canvasScale / std::max(0.01f, given * f.scale);
  if (k <= 1.01f) return;
  const Rect h = boxes[holder].rect;
  const float cy = h.y + h.height / 2;
  const float fw = f.rect.width * k, fh = f.rect.height * k;
  float cw = 0, ch = 0, gap = 0;
  if (coin < boxes.size()) {
    // The coin a little smaller than the figure's letters.
    const float side = std::min(boxes[coin].rect.width * k, 0.8f * designPixels * f.canvasScale);
    cw = side, ch = side;
    gap = std::max(0.0f, boxes[coin].rect.x - (f.rect.x + f.rect.width)) * k;
  }
  const float x = h.x + h.width / 2 - (fw + gap + cw) / 2;
  f.rect = {x, cy - fh / 2, fw, fh};
  f.scale *= k;
  if (coin < boxes.size()) boxes[coin].rect = {x + fw + gap, cy - ch / 2, cw, ch};
}

// The cards of a list: its own children shown.
std::vector<std::size_t> Cards(const std::vector<InterfaceBox>& boxes, std::size_t list) {
  std::vector<std::size_t> cards;
  for (std::size_t b = list + 1, bEnd = End(boxes, list); b < bEnd; b = End(boxes, b)) {
    if (Shown(boxes[b])) cards.push_back(b);
  }
  return cards;
}

void LayOwnedStrip(std::vector<InterfaceBox>& boxes, std::size_t list, float middle) {
  const Rect r = boxes[list].rect;
  float left = r.x + r.width, right = r.x;
  for (std::size_t c : Cards(boxes, list)) {
    left = std::min(left, boxes[c].rect.x);
    right = std::max(right, boxes[c].rect.x + boxes[c].rect.width);
  }
  // Cars past either end scroll: the strip keeps its whole width then.
  if (left <= r.x + 1 || right >= r.x + r.width - 1 || right <= left) return;
  // About the window's middle, over the car.
  const float pad = 6 * boxes[list].canvasScale, dx = middle - (left + right) / 2;
  const Rect now{left - pad + dx, r.y, right - left + 2 * pad, r.height};
  for (std::size_t b = list + 1, bEnd = End(boxes, list); b < bEnd; ++b) {
    boxes[b].rect.x += dx;
    Rect& clip = boxes[b].clip;
    if (clip.width >= 0 && std::abs(clip.x - r.x) < 1 && std::abs(clip.width - r.width) < 1) clip = now;
  }
  boxes[list].rect = now;
}

void LayCardColumn(std::vector<InterfaceBox>& boxes, std::size_t list) {
  const Rect r = boxes[list].rect;
  const std::vector<std::size_t> cards = Cards(boxes, list);
  if (cards.size() < 2) return;
  const float pitch = boxes[cards[1]].rect.y - boxes[cards[0]].rect.y, card = boxes[cards[0]].rect.height;
  if (pitch <= 0 || card <= 0) return;
  // As many whole cards as the list's box holds: it ends at a card's foot.
  const float gap = pitch - card;
  const int whole = static_cast<int>((r.height + gap) / pitch);
  if (whole < 1) return;
  const float bottom = r.y + static_cast<float>(whole) * pitch - gap;
  if (std::abs(bottom - (r.y + r.height)) < 1) return;
  const Rect now{r.x, r.y, r.width, bottom - r.y};
  boxes[list].rect = now;
  // Its cards are clipped at its new foot.
  for (std::size_t b = list + 1, bEnd = End(boxes, list); b < bEnd; ++b) {
    Rect& clip = boxes[b].clip;
    if (clip.width >= 0 && std::abs(clip.y - r.y) < 1 && std::abs(clip.height - r.height) < 1) clip = now;
  }
}

// The shop's row of actions under the car, beside the column of cards it would run into as a
// priced BUY widens it: down below the column's panel, above the menu bar.
void ClearActionRow(std::vector<InterfaceBox>& boxes, std::size_t first, std::size_t list, float height) {
  const float s = boxes[list].canvasScale, m = 20 * s;
  const Rect& l = boxes[list].rect;
  const Rect panel{l.x - m, l.y - m, l.width + 2 * m, l.height + 2 * m};
  for (std::size_t row = first; row < boxes.size(); ++row) {
    const engine::Transform* parent = boxes[row].object->transform().parent();
    if (boxes[row].object->name != "Buttons" || !parent || &parent->gameObject() != boxes[first].object) continue;
    std::vector<std::size_t> buttons;
    float top = 1e30f, foot = -1e30f;
    for (std::size_t b = row + 1, bEnd = End(boxes, row); b < bEnd; b = End(boxes, b)) {
      const Rect& r = boxes[b].rect;
      // The arrows either side of the car stay where they are.
      if (!Shown(boxes[b]) || !boxes[b].object->GetComponent<ui::Button>() || r.y + r.height < panel.y + panel.height * 0.6f) continue;
      if (boxes[b].object->name == "PreviousVehicleButton" || boxes[b].object->name == "NextVehicleButton") continue;
      buttons.push_back(b);
      top = std::min(top, r.y), foot = std::max(foot, r.y + r.height);
    }
    // Wherever it stands across, so that it does not jump as a priced car widens it.
    const bool meets = !buttons.empty() && foot > panel.y && top < panel.y + panel.height;
    if (!meets) return;
    const float to = panel.y + panel.height + 10 * s, lowest = height - (120 + 10) * s - (foot - top);
    if (to > lowest) return;
    for (std::size_t b : buttons) Shift(boxes, b, 0, to - top);
    return;
  }
}

// The skins' tiles on a strip no wider than they are, about the window's middle, and BUY as a
// full-size pill just right of it.
void LaySkins(std::vector<InterfaceBox>& boxes, std::size_t first, float width) {
  std::size_t list = boxes.size(), buy = boxes.size();
  for (std::size_t b = first; b < boxes.size(); ++b) {
    const engine::Transform* parent = boxes[b].object->transform().parent();
    if (!parent || &parent->gameObject() != boxes[first].object) continue;
    if (boxes[b].object->name == "UISkinCategoryListParent") LayChips(boxes, b, width);
    if (boxes[b].object->name == "SkinListsParent" && Shown(boxes[b])) list = b;
    if (boxes[b].object->name == "BuyButton" && Shown(boxes[b])) buy = b;
  }
  if (list >= boxes.size()) return;
  for (std::size_t b = list + 1, bEnd = End(boxes, list); b < bEnd; ++b) {
    if (boxes[b].object->name == "RozoZiruParent") GrowPriceLine(boxes, b, kBodyDesignPixels);
  }
  const Rect before = boxes[list].rect;
  LayOwnedStrip(boxes, list, width / 2);
  const Rect r = boxes[list].rect;
  if (r.width == before.width) return;
  // The tiles' own height, the strip round them.
  float top = r.y + r.height, bottom = r.y;
  for (std::size_t c : Cards(boxes, list)) {
    top = std::min(top, boxes[c].rect.y);
    bottom = std::max(bottom, boxes[c].rect.y + boxes[c].rect.height);
  }
  const float s = boxes[list].canvasScale, pad = 6 * s;
  if (bottom > top) boxes[list].rect = {r.x, top - pad, r.width, bottom - top + 2 * pad};
  if (buy >= boxes.size()) return;
  const Rect strip = boxes[list].rect;
  // As tall as the paint's BUY, its words at the body's size; standing on the strip's panel (its
  // margin is 20 design pixels) at its right end, so it reads as the panel's action.
  const float h = 90 * s, w = std::max(2.8f * h, boxes[buy].rect.width), margin = 20 * s;
  const float x = std::min(strip.x + strip.width + margin - w, width - w - 16 * s);
  const Rect to{x, strip.y - margin - 14 * s - h, w, h};
  const Rect from = boxes[buy].rect;
  boxes[buy].rect = to;
  for (std::size_t c = buy + 1, cEnd = End(boxes, buy); c < cEnd; ++c) {
    Rect& in = boxes[c].rect;
    in = {to.x + (in.x - from.x) * to.width / from.width, to.y + (in.y - from.y) * to.height / from.height, in.width, in.height};
  }
}

}  // namespace

void LayShopRows(std::vector<InterfaceBox>& boxes, std::size_t first, float height) {
  if (first >= boxes.size()) return;
  const std::string& screen = boxes[first].object->name;
  if (screen.rfind("UIModificationSkin", 0) == 0) return LaySkins(boxes, first, boxes[first].rect.width);
  if (screen.rfind("CarShop", 0) != 0) return;
  const float width = boxes[first].rect.width;
  for (std::size_t b = first; b < boxes.size(); ++b) {
    const InterfaceBox& box = boxes[b];
    if (box.object->name == "UIVehicleCategoryListParent") LayChips(boxes, b, width);
    if (box.object->name == "RozoZiruParent" || box.object->name == "PelkMoneyParent") GrowPriceLine(boxes, b, kBodyDesignPixels);
    if (box.object->name != "VehicleListsParent" || !Shown(box)) continue;
    if (box.rect.width > 2 * box.rect.height) {
      LayOwnedStrip(boxes, b, width / 2);
    } else {
      LayCardColumn(boxes, b);
      ClearActionRow(boxes, first, b, height);
    }
  }
}

}  // namespace app
