#include "app/window/MenuRowFit.h"

#include <algorithm>
#include <map>
#include <vector>

#include "app/window/Theme.h"
#include "frame/UIPhotonMainMenu.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Rect;

struct Item {
  const GameObject* object;
  Rect rect;
  std::string word;
};

bool ShownButton(const InterfaceBox& b) {
  const auto* button = b.object->GetComponent<ui::Button>();
  return button && button->isActiveAndEnabled() && b.object->activeInHierarchy() && b.alpha > 0.05f && b.rect.width > 0;
}

// The row's items left to right, under each holder that `wanted` picks.
template <class Wanted>
std::map<const GameObject*, std::vector<Item>> Rows(const InterfaceLayout& layout, Wanted wanted,
                                                    const std::function<std::string(const GameObject&)>& wordOf) {
  std::map<const GameObject*, std::vector<Item>> rows;
  for (const InterfaceBox& b : layout.boxes()) {
    const engine::Transform* holder = b.object->transform().parent();
    if (!holder || !ShownButton(b) || !wanted(b)) continue;
    rows[&holder->gameObject()].push_back({b.object, b.rect, wordOf(*b.object)});
  }
  for (auto& [holder, items] : rows) {
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.rect.x < b.rect.x; });
  }
  return rows;
}

// Laid again left to right from `left`, each at its width, `gap` apart.
void Lay(InterfaceLayout& layout, const std::vector<Item>& items, const std::vector<float>& widths, float left, float gap) {
  float x = left;
  for (std::size_t i = 0; i < items.size(); ++i) {
    layout.Stretch(*items[i].object, {x, items[i].rect.y, widths[i], items[i].rect.height});
    x += widths[i] + gap;
  }
}

float Sum(const std::vector<float>& v) {
  float s = 0;
  for (float f : v) s += f;
  return s;
}

void FitBar(InterfaceLayout& layout, std::vector<Item>& items, int width) {
  if (items.size() < 2) return;
  const float h = items.front().rect.height;
  const float gap = std::max(2.0f, items[1].rect.x - items[0].rect.x - items[0].rect.width);
  const float margin = std::max(8.0f, width * 0.012f);
  const float room = static_cast<float>(width) - 2 * margin - gap * static_cast<float>(items.size() - 1);
  // Each word on one line under its icon, with a little air either side.
  auto needs = [&](float pixels) {
    std::vector<float> w;
    for (const Item& i : items) w.push_back(std::max(h * 0.8f, MeasureText(i.word, pixels, 0).x * 1.04f + h * 0.14f));
    return w;
  };
  float pixels = BarLabelCap(h);
  std::vector<float> widths = needs(pixels);
  while (pixels > kMinTextPixels && Sum(widths) > room) widths = needs(pixels -= 0.5f);
  std::vector<float> designed;
  for (std::size_t i = 0; i < items.size(); ++i) designed.push_back(std::max(widths[i], items[i].rect.width));
  if (Sum(designed) <= room) {
    widths = designed;
  } else if (Sum(widths) < room) {
    // The room left shared alike.
    const float more = (room - Sum(widths)) / static_cast<float>(items.size());
    for (float& w : widths) w += more;
  }
  const float total = Sum(widths) + gap * static_cast<float>(items.size() - 1);
  const float centre = (items.front().rect.x + items.back().rect.x + items.back().rect.width) / 2;
  const float left = std::clamp(centre - total / 2, margin, std::max(margin, width - margin - total));
  Lay(layout, items, widths, left, gap);
}

// The main menu's tiles: the icon at the left, the word beside it on one line.
void FitTiles(InterfaceLayout& layout, std::vector<Item>& items, const InterfaceBox* column, int width) {
  if (items.size() < 2) return;
  const float gap = std::max(2.0f, items[1].rect.x - items[0].rect.x - items[0].rect.width);
  std::vector<float> widths;
  for (const Item& i : items) {
    const float h = i.rect.height;
    // As the tile's icon layout gives its word: the icon takes the height, the word the rest.
    const float pixels = std::min(h * 0.4f, 30.0f);
    const float need = h * 1.15f + MeasureText(i.word, pixels, 0).x * 1.05f + h * 0.12f;
    const bool primary = theme::IsPrimary(i.object->name.substr(0, i.object->name.find('(')));
    widths.push_back(primary || i.word.empty() ? i.rect.width : std::max(need, i.rect.height * 1.9f));
  }
  const float margin = std::max(8.0f, width * 0.02f);
  const float right = column ? column->rect.x - gap : static_cast<float>(width) - margin;
  const float room = right - margin - gap * static_cast<float>(items.size() - 1);
  if (Sum(widths) > room && room > 0) {
    const float k = room / Sum(widths);
    for (float& w : widths) w *= k;
  }
  const float total = Sum(widths) + gap * static_cast<float>(items.size() - 1);
  const float centre = (items.front().rect.x + items.back().rect.x + items.back().rect.width) / 2;
  const float left = std::clamp(centre - total / 2, margin, std::max(margin, right - total));
  Lay(layout, items, widths, left, gap);
}

// The main menu's side column on a narrow window: each disc's word (laid under it, wider than
// the disc) clear of the window's right edge, and a gap between a word and the next disc.
void FitSideColumn(InterfaceLayout& layout, const InterfaceBox& column, int width) {
  std::vector<const InterfaceBox*> discs;
  for (const engine::Transform* c : column.object->transform().Children()) {
    const InterfaceBox* b = layout.Find(c->gameObject());
    if (b && ShownButton(*b)) discs.push_back(b);
  }
  if (discs.empty()) return;
  float right = 0;
  // The word's room runs 0.4 of a disc's width past either side.
  for (const InterfaceBox* b : discs) right = std::max(right, b->rect.x + b->rect.width * 1.4f);
  const float clearance = static_cast<float>(width) - right;
  if (clearance >= width * 0.004f) return;
  const float shift = std::max(8.0f, width * 0.008f) - clearance;
  // The discs keep their size, spread a little from the column's middle into the room the
  // narrow window leaves above and below it.
  const float middle = (static_cast<float>(discs.size()) - 1) / 2;
  std::vector<Rect> to;
  for (std::size_t i = 0; i < discs.size(); ++i) {
    const Rect& r = discs[i]->rect;
    to.push_back({r.x - shift, r.y + (static_cast<float>(i) - middle) * r.height * 0.08f, r.width, r.height});
  }
  for (std::size_t i = 0; i < discs.size(); ++i) layout.Place(*discs[i]->object, to[i]);
}

// The side column's last word stands clear of the menu bar by the backings' pad: the discs
// below the first draw up, the gaps between them shared out.
void ClearSideColumnOfBar(InterfaceLayout& layout, const InterfaceBox& column) {
  const InterfaceBox* bar = nullptr;
  for (const InterfaceBox& b : layout.boxes()) {
    if (b.object->name == "Bottom" && b.alpha > 0.05f && b.rect.height > 0) bar = &b;
  }
  std::vector<const InterfaceBox*> discs;
  for (const engine::Transform* c : column.object->transform().Children()) {
    const InterfaceBox* b = layout.Find(c->gameObject());
    if (b && ShownButton(*b)) discs.push_back(b);
  }
  if (!bar || discs.size() < 2) return;
  const Rect& last = discs.back()->rect;
  const float over = last.y + last.height + theme::Sizes().backingPad * column.canvasScale - bar->rect.y;
  // Only where the word meets the bar, never more than a disc's height.
  if (over <= 0 || over > last.height || last.y > bar->rect.y) return;
  std::vector<Rect> to;
  const float n = static_cast<float>(discs.size() - 1);
  for (std::size_t i = 0; i < discs.size(); ++i) {
    const Rect& r = discs[i]->rect;
    to.push_back({r.x, r.y - over * static_cast<float>(i) / n, r.width, r.height});
  }
  for (std::size_t i = 0; i < discs.size(); ++i) layout.Place(*discs[i]->object, to[i]);
}

}  // namespace

float BarLabelCap(float itemHeight) { return std::min(itemHeight * 0.26f, 26.0f); }

void FitMenuRows(InterfaceLayout& layout, int width, const std::function<std::string(const GameObject&)>& wordOf) {
  auto bars = Rows(
      layout,
      [](const InterfaceBox& b) {
        return theme::ShapeOf(*b.object, true) == theme::Shape::BarItem && !theme::IconFor(b.object->name).empty();
      },
      wordOf);
  for (auto& [holder, items] : bars) FitBar(layout, items, width);
  auto tiles = Rows(
      layout,
      [](const InterfaceBox& b) {
        const engine::Transform* holder = b.object->transform().parent();
        const engine::Transform* screen = holder ? holder->parent() : nullptr;
        return holder->gameObject().name == "Buttons" && screen && screen->gameObject().GetComponent<UIPhotonMainMenu>() &&
               !theme::IconFor(b.object->name).empty();
      },
      wordOf);
  // The season's percent line in the top bar: as wide as its words (a language's longer word is
  // not cut), clear of the balances at the bar's right end.
  for (const InterfaceBox& b : layout.boxes()) {
    const engine::Transform* holder = b.object->transform().parent();
    const auto* text = b.object->GetComponent<ui::Text>();
    if (b.object->name != "ComplateText" || !holder || holder->gameObject().name != "PlayerInfo" || !text) continue;
    const float needs = MeasureText(ui::StripRichText(text->text), DrawnPixels(static_cast<float>(text->fontSize), b.scale), 0).x;
    const float room = width * 0.5f - b.rect.x;
    if (needs > b.rect.width && room > b.rect.width) {
      layout.Stretch(*b.object, {b.rect.x, b.rect.y, std::min(needs, room), b.rect.height});
    }
    break;
  }
  for (const InterfaceBox& b : layout.boxes()) {
    const engine::Transform* screen = b.object->transform().parent();
    if (b.object->name == "Rewards" && screen && screen->gameObject().GetComponent<UIPhotonMainMenu>()) {
      FitSideColumn(layout, b, width);
      ClearSideColumnOfBar(layout, b);
      break;
    }
  }
  for (auto& [holder, items] : tiles) {
    const InterfaceBox* column = nullptr;
    if (const engine::Transform* screen = holder->transform().parent()) {
      for (const engine::Transform* c : screen->Children()) {
        if (c->gameObject().name == "Rewards") column = layout.Find(c->gameObject());
      }
    }
    FitTiles(layout, items, column, width);
  }
}

}  // namespace app
