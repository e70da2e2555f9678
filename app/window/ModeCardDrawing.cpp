#include "app/window/ModeCardDrawing.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "app/window/Theme.h"
#include "modes/UISelectMode.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "texts/LanguageManager.h"

namespace app {
namespace {

using engine::Color;
using engine::Rect;
using theme::Role;

constexpr char32_t kVideo = 0xF03D;

const UISelectMode* ScreenOf(const engine::GameObject& o) {
  for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
    const auto* screen = t->gameObject().GetComponent<UISelectMode>();
    if (screen && screen->isActiveAndEnabled()) return screen;
  }
  return nullptr;
}

bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

std::string Words(const engine::Ref<ui::Text>& text) {
  const ui::Text* t = text.get();
  return t && t->gameObject().activeInHierarchy() ? ui::StripRichText(t->text) : std::string();
}

render::Text2D Item(const InterfaceBox& b, const Rect& r, std::string text, float pixels, Color colour, bool icon) {
  render::Text2D t;
  t.rect = r;
  t.text = std::move(text);
  t.fontSize = std::max(pixels, kMinTextPixels);
  t.leastFontSize = icon ? 0 : kMinTextPixels;
  t.colour = {colour.r, colour.g, colour.b, colour.a * b.alpha};
  t.bold = !icon;
  t.icon = icon;
  t.clip = b.clip;
  return t;
}

// The video's pill across the tip's band, its icon before the words.
void DrawVideoTip(const InterfaceBox& b, const std::string& words, float pixels, std::vector<render::Item2D>& items) {
  const Rect& r = b.rect;
  render::Quad2D pill;
  pill.rect = r;
  const Color money = theme::Colour(Role::Money);
  pill.colour = {money.r, money.g, money.b, money.a * b.alpha};
  pill.radius = r.height / 2;
  pill.topLight = 0.3f;
  pill.clip = b.clip;
  items.emplace_back(pill);
  const Color ink = theme::Colour(Role::PrimaryInk);
  const float side = r.height * 0.42f, pad = r.height * 0.35f;
  items.emplace_back(Item(b, {r.x + pad, r.y + (r.height - side) / 2, side, side}, theme::Glyph(kVideo), side, ink, true));
  const float left = pad + side + pad * 0.6f;
  render::Text2D label = Item(b, {r.x + left, r.y, r.width - left - pad, r.height}, words, pixels, ink, false);
  // One line: smaller where the pill is short of room, never wrapped.
  label.wrap = false;
  items.emplace_back(std::move(label));
}

// The ad's pill says what it does in the table's short words; the tip's own words when the
// table has none.
std::string VideoWords(const std::string& tip) {
  const LanguageManager* table = LanguageManager::Instance.get();
  return table && !table->WatchADSText.empty() ? table->WatchADSText : tip;
}

// The label size of the type scale on the card.
float LabelPixels(const InterfaceBox& b) { return std::max(24 * b.canvasScale, kMinTextPixels); }

// A state line (its mark and words) centred in `line`.
void DrawStateLine(const InterfaceBox& b, const Rect& line, char32_t mark, const std::string& words, float pixels,
                   std::vector<render::Item2D>& items) {
  const float width = std::min(MeasureText(words, pixels, 0).x, line.width * 0.8f);
  const float side = pixels * 1.1f, gap = pixels * 0.45f;
  const float x = line.x + (line.width - width - side - gap) / 2;
  const Color ink = theme::Colour(Role::Text);
  items.emplace_back(Item(b, {x, line.y + (line.height - side) / 2, side, side}, theme::Glyph(mark), pixels, ink, true));
  // Bold, as the other cards' states are.
  items.emplace_back(Item(b, {x + side + gap, line.y, width + 2, line.height}, words, pixels, ink, false));
}

}  // namespace

bool IsModeCardText(const engine::GameObject& object) {
  static constexpr std::string_view kWords[] = {
      "ModeText",  "OpenText",        "LockedText",      "TimerDriftText", "TimerQuestText",
      "CareerText", "FinishLevelsText", "ToEarnMoneyText", "DriftText",      "DriftFreelyText",
      "PushLimitsText", "ConquerText",  "TipWatchADText",  "FreeText",       "DiscoverText",
      "CareerTipText"};
  if (std::find(std::begin(kWords), std::end(kWords), object.name) == std::end(kWords)) return false;
  // A card's words lie at most four holders under the screen (the quest card's on the free
  // drive's): asked of every label each frame, the walk stops there.
  int up = 0;
  for (const engine::Transform* t = object.transform().parent(); t && up < 4; t = t->parent(), ++up) {
    if (const auto* screen = t->gameObject().GetComponent<UISelectMode>()) return screen->isActiveAndEnabled();
  }
  return false;
}

void FitModeCards(InterfaceLayout& layout) {
  const bool shown = std::any_of(layout.boxes().begin(), layout.boxes().end(), [](const InterfaceBox& b) {
    return b.screenRoot && b.object->GetComponent<UISelectMode>();
  });
  if (!shown) return;
  std::vector<std::pair<const engine::GameObject*, Rect>> grown;
  for (const InterfaceBox& b : layout.boxes()) {
    const auto* text = b.object->GetComponent<ui::Text>();
    if (!text || !text->isActiveAndEnabled() || !b.object->activeInHierarchy() || b.rect.height <= 0 ||
        !IsModeCardText(*b.object)) {
      continue;
    }
    const float pixels = DrawnPixels(static_cast<float>(text->fontSize), b.scale);
    const float needs = pixels * 1.3f;
    const std::string words = ui::StripRichText(text->text);
    const float wide = MeasureText(words, pixels, 0).x;
    // A line laid out at a smaller size (the state in its row) is widened about its middle.
    // No wider than a card's line (360 design pixels), inside its card.
    const float w = wide <= b.rect.width * 1.15f ? b.rect.width
                                                 : std::max(b.rect.width, std::min(wide * 1.05f, 360 * b.canvasScale));
    // Too long for a card's line (a footnote): two lines across the card's line, at the body size.
    const bool twoLines = wide > w * 1.15f;
    if (words.empty() || (!twoLines && b.rect.height >= needs && w == b.rect.width)) continue;
    if (twoLines) {
      const float line = std::max(b.rect.width, 360 * b.canvasScale), h = std::max(b.rect.height, needs * 2);
      grown.emplace_back(b.object, Rect{b.rect.x - (line - b.rect.width) / 2, b.rect.y - (h - b.rect.height) / 2, line, h});
      continue;
    }
    const float h = std::max(b.rect.height, needs);
    grown.emplace_back(b.object, Rect{b.rect.x - (w - b.rect.width) / 2, b.rect.y - (h - b.rect.height) / 2, w, h});
  }
  for (const auto& [object, to] : grown) layout.Place(*object, to);
}

bool DrawModeCardState(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const std::string& name = b.object->name;
  const bool tip = name == "DriftTipText" || name == "FreeTipText";
  if (!tip && name != "ModeMods" && name != "ModeText") return false;
  const UISelectMode* screen = ScreenOf(*b.object);
  if (!screen) return false;
  // The same "MODE" over every card says nothing its picture and title do not.
  if (name == "ModeText") return true;
  if (tip) {
    const ui::Text* text = b.object->GetComponent<ui::Text>();
    const bool locked = Shown(name == "DriftTipText" ? screen->DriftLockContainer : screen->FreeLockContainer);
    const std::string words = text ? ui::StripRichText(text->text) : std::string();
    if (!locked || words.empty()) return false;
    DrawVideoTip(b, VideoWords(words), LabelPixels(b), items);
    return true;
  }
  const float s = b.canvasScale;
  const float cy = b.rect.y + b.rect.height / 2;
  // The free drive's state on the line where the others show theirs, 38 design pixels under the
  // card's middle; locked, the ad's pill on the band at its foot, as the free drive's card has.
  const float pixels = DrawnPixels(16, s);
  const Rect line{b.rect.x, cy + 38 * s - pixels * 0.65f, b.rect.width, pixels * 1.3f};
  if (Shown(screen->FreeLockContainer)) {
    const std::string words = screen->LockedText.empty() ? std::string() : Words(screen->LockedText.back());
    if (!words.empty()) DrawStateLine(b, line, theme::icon::kLock, words, pixels, items);
    if (const std::string tip = Words(screen->FreeTipText); !tip.empty()) {
      InterfaceBox band = b;
      band.rect = {b.rect.x + (b.rect.width - 344 * s) / 2, cy + (212 - 28) * s, 344 * s, 56 * s};
      DrawVideoTip(band, VideoWords(tip), LabelPixels(b), items);
    }
  } else if (Shown(screen->FreeOpenContainer)) {
    std::string words = screen->OpenText.empty() ? std::string() : Words(screen->OpenText.back());
    const std::string left = Words(screen->TimerQuestText);
    if (!left.empty()) words += (words.empty() ? "" : "  ") + left;
    if (!words.empty()) DrawStateLine(b, line, theme::icon::kCheck, words, pixels, items);
  }
  return false;
}

void DrawModeCardsPanel(const InterfaceBox& b, const InterfaceLayout& layout, std::vector<render::Item2D>& items) {
  if (!b.screenRoot) return;
  const auto* screen = b.object->GetComponent<UISelectMode>();
  if (!screen || !screen->isActiveAndEnabled()) return;
  // The cards and the mission city's on the free drive's.
  Rect all{0, 0, -1, -1};
  auto add = [&](const engine::GameObject& card) {
    const InterfaceBox* at = layout.Find(card);
    if (!at || at->rect.width <= 0) return;
    const Rect& r = at->rect;
    if (all.width < 0) {
      all = r;
      return;
    }
    const float right = std::max(all.x + all.width, r.x + r.width), bottom = std::max(all.y + all.height, r.y + r.height);
    all.x = std::min(all.x, r.x), all.y = std::min(all.y, r.y);
    all.width = right - all.x, all.height = bottom - all.y;
  };
  for (const engine::Transform* c : b.object->transform().Children()) {
    const engine::GameObject& card = c->gameObject();
    if (!card.activeInHierarchy() || card.name.rfind("Mode", 0) != 0) continue;
    add(card);
    for (const engine::Transform* inner : c->Children()) {
      if (inner->gameObject().activeInHierarchy() && inner->gameObject().name == "ModeMods") add(inner->gameObject());
    }
  }
  if (all.width < 0) return;
  // One opaque panel under the row, so the showroom's car shows in no gap between the cards.
  const float pad = theme::Sizes().backingPad * 1.6f * b.canvasScale;
  render::Quad2D panel;
  panel.rect = {all.x - pad, all.y - pad, all.width + 2 * pad, all.height + 2 * pad};
  const Color under = theme::Colour(Role::Panel);
  panel.colour = {under.r, under.g, under.b, b.alpha};
  panel.radius = theme::Sizes().radius * b.canvasScale;
  panel.topLight = 0.15f;
  panel.clip = b.clip;
  items.emplace_back(panel);
}

}  // namespace app
