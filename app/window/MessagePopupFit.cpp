/*
 * Gives new boxes to the parts of three kinds of popup. A message popup is stacked as title, body
 * and button row and centred in the window, the credits' back button moves beside the text, and
 * the consent's text is narrowed to its panel. FitMessagePopups picks the routine by the component
 * on the root. Each routine reads the boxes the layout already holds and writes through
 * layout.Place, so the layout must hold the popup first; a part with no box is left out.
 */
#include "app/window/MessagePopupFit.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/window/Theme.h"
#include "frame/UIPopupAppUpdateInfo.h"
#include "frame/UIPopupConfirm.h"
#include "frame/UICredits.h"
#include "frame/UIPrivacyPolicy.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "services/UIPopupDailyAdLimit.h"
#include "services/UIPopupDirectStore.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Rect;

bool IsMessagePopup(const GameObject& o) {
  return o.GetComponent<UIPopupConfirm>() || o.GetComponent<UIPopupAppUpdateInfo>() ||
         o.GetComponent<UIPopupDailyAdLimit>() || o.GetComponent<UIPopupDirectStore>();
}

// Null stands for a text that is disabled or lies under an inactive object, so callers test one
// pointer for "has visible words".
const ui::Text* ShownText(const GameObject& o) {
  const auto* t = o.GetComponent<ui::Text>();
  return t && t->isActiveAndEnabled() && o.activeInHierarchy() ? t : nullptr;
}

// The words a button shows: its own text's, or the first below it.
std::string ButtonWords(const GameObject& o) {
  for (const engine::Transform* c : o.transform().Children()) {
    if (const ui::Text* t = ShownText(c->gameObject())) return ui::StripRichText(t->text);
  }
  return {};
}

// Works in two passes: the direct children are sorted into title, body, close and buttons, then
// stacked from y = 0 and shifted down together once the full height is known.
void Fit(InterfaceLayout& layout, const GameObject& popup, int width, int height) {
  const InterfaceBox* root = layout.Find(popup);
  // A popup faded to 5 % or less keeps the boxes it has.
  if (!root || root->alpha <= 0.05f) return;
  const float s = root->canvasScale, w = static_cast<float>(width), h = static_cast<float>(height);
  const InterfaceBox* title = nullptr;
  const InterfaceBox* body = nullptr;
  const InterfaceBox* close = nullptr;
  std::vector<const InterfaceBox*> buttons;
  for (const engine::Transform* c : popup.transform().Children()) {
    const GameObject& o = c->gameObject();
    const InterfaceBox* b = layout.Find(o);
    if (!b || !o.activeInHierarchy() || b->rect.width <= 0) continue;
    if (const auto* button = o.GetComponent<ui::Button>(); button && button->isActiveAndEnabled()) {
      if (theme::ControlOf(o.name) == theme::Control::Close) {
        close = b;
      } else {
        buttons.push_back(b);
      }
      continue;
    }
    const ui::Text* t = ShownText(o);
    if (!t || ui::StripRichText(t->text).empty()) continue;
    // The largest font wins the title, and on equal sizes the earlier child keeps it. With sizes
    // 30 then 48, the 30 is title first, then moves to body when the 48 takes its place. The
    // dereference holds because a box becomes title only after ShownText returned its text.
    if (!title || t->fontSize > ShownText(*title->object)->fontSize) {
      if (title) body = title;
      title = b;
    } else {
      body = b;
    }
  }
  // The body may be missing, but without a title, or without any button or close, nothing is
  // moved.
  if (!title || (buttons.empty() && !close)) return;
  // About 60 % of the window wide, the words inside its margins.
  const float inner = std::min(0.52f * w, 1040 * s);
  const float cx = w / 2;
  const float gap = 22 * s;
  // A pill as tall as a label needs, as wide as its words and their icon.
  const float pill = 68 * s;
  // Height of the stack so far. Positions stay relative to 0 until the loop that adds `down`: a
  // 400 pixel stack in a 1080 pixel window moves down by 340.
  float y = 0;
  struct Placed {
    const InterfaceBox* box;
    Rect to;
  };
  std::vector<Placed> placed;
  // The title's line spans the card: the card takes its width from it, the body its margins.
  const Rect titleAt{cx - inner / 2, y, inner, title->rect.height};
  placed.push_back({title, titleAt});
  y += title->rect.height + gap;
  if (body) {
    const ui::Text& t = *ShownText(*body->object);
    const float pixels = DrawnPixels(static_cast<float>(t.fontSize), body->scale);
    // Clear of the card's edges by more than the card's own padding.
    const float words = inner - 80 * s;
    // Measured at the same width the body is placed with; a different width would break the lines
    // elsewhere and make this height wrong.
    const float lines = MeasureText(ui::StripRichText(t.text), pixels, words).y;
    placed.push_back({body, {cx - words / 2, y, words, lines + pixels * 0.4f}});
    y += lines + pixels * 0.4f + gap * 1.4f;
  }
  if (!buttons.empty()) {
    std::vector<float> widths;
    for (const InterfaceBox* b : buttons) {
      const float words = MeasureText(ButtonWords(*b->object), pill * 0.38f, 0).x;
      const float icon = theme::IconFor(b->object->name).empty() ? 0 : pill * 1.15f;
      // With s = 1 a pill is 68 high. A 150 pixel label with an icon needs 150 + 78.2 + 61.2 =
      // 289.4; without the icon it needs 211.2 and gets the floor of 280.
      widths.push_back(std::max(280 * s, words + icon + pill * 0.9f));
    }
    const float between = 40 * s;
    // One gap fewer than buttons. The unsigned subtraction relies on the list not being empty,
    // checked above. Two 280 pixel pills at s = 1 make 600, so they start at cx - 300 and cx + 20.
    float total = between * static_cast<float>(buttons.size() - 1);
    for (float bw : widths) total += bw;
    float x = cx - total / 2;
    // Left to right as the game put them (decline before accept).
    std::vector<std::size_t> order(buttons.size());
    // Indices are sorted, not the boxes, so that each button stays paired with its entry in
    // `widths`.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return buttons[a]->rect.x < buttons[b]->rect.x; });
    for (std::size_t i : order) {
      placed.push_back({buttons[i], {x, y, widths[i], pill}});
      x += widths[i] + between;
    }
    y += pill;
  }
  // The whole in the window's middle.
  const float down = (h - y) / 2;
  for (Placed& p : placed) {
    // The shift is added to the stored copy before Place, so the layout receives final window
    // positions only.
    p.to.y += down;
    layout.Place(*p.box->object, p.to);
  }
  if (close) {
    // At the card's top right corner, level with the title.
    const float side = theme::Sizes().control * s;
    const float right = cx + std::max(inner, titleAt.width) / 2;
    // The close shares the title's row and adds nothing to the stack's height. When it is taller
    // than the title, the offset turns negative and it overhangs the row equally above and below.
    const Rect at{right - side, down + (title->rect.height - side) / 2, side, side};
    layout.Place(*close->object, at);
  }
}

// The credits card's way out: the round close at its top right, as on every card.
void FitCardClose(InterfaceLayout& layout, const GameObject& popup, int width, int height) {
  std::optional<Rect> around;
  const InterfaceBox* back = nullptr;
  for (const engine::Transform* c : popup.transform().Children()) {
    const GameObject& o = c->gameObject();
    const InterfaceBox* b = layout.Find(o);
    if (!b || !o.activeInHierarchy() || b->rect.width <= 0) continue;
    if (theme::ControlOf(o.name) == theme::Control::Back) {
      back = b;
    } else if (ShownText(o) && b->rect.width < width * 0.95f && b->rect.height < height * 0.95f) {
      // A text box spanning 95 % or more of the window in either direction is left out, as it
      // would push the close to the window's edge or past it.
      const Rect& r = b->rect;
      // Grows to the union of both boxes: {100, 50, 300, 40} with {80, 100, 200, 40} gives {80,
      // 50, 320, 90}.
      around = around ? Rect{std::min(around->x, r.x), std::min(around->y, r.y),
                             std::max(around->x + around->width, r.x + r.width) - std::min(around->x, r.x),
                             std::max(around->y + around->height, r.y + r.height) - std::min(around->y, r.y)}
                      : r;
    }
  }
  if (!back || !around) return;
  const float side = theme::Sizes().control * back->canvasScale;
  // Beside the widest line, clear of it: the card grows round it.
  layout.Place(*back->object, {around->x + around->width + 16 * back->canvasScale, around->y, side, side});
}

// The consent's words kept inside its panel's margins, their lines centred where they stood.
void FitConsent(InterfaceLayout& layout, const GameObject& root) {
  for (const engine::Transform* c : root.transform().Children()) {
    if (c->gameObject().name != "PrivacyPanel") continue;
    const InterfaceBox* panel = layout.Find(c->gameObject());
    if (!panel) return;
    const float margin = 48 * panel->canvasScale;
    for (const engine::Transform* t : c->Children()) {
      const InterfaceBox* b = layout.Find(t->gameObject());
      const ui::Text* text = ShownText(t->gameObject());
      if (!b || !text || t->gameObject().name != "PrivacyPolicyInfo") continue;
      const float words = panel->rect.width - 2 * margin;
      // Text already narrow enough keeps its box; only wider text is wrapped anew.
      if (b->rect.width <= words) continue;
      const float pixels = DrawnPixels(static_cast<float>(text->fontSize), b->scale);
      // The height never shrinks, and extra height is split above and below: a box at y 200, 60
      // high, that needs 100 moves to y 180.
      const float h = std::max(b->rect.height, MeasureText(ui::StripRichText(text->text), pixels, words).y);
      layout.Place(t->gameObject(), {panel->rect.x + margin, b->rect.y + (b->rect.height - h) / 2, words, h});
    }
    return;
  }
}

}  // namespace

bool ClosesCard(const GameObject& object) {
  // Only a direct child of the credits object counts, the same children FitCardClose searches. A
  // root object has no parent, hence the null test.
  const engine::Transform* parent = object.transform().parent();
  return theme::ControlOf(object.name) == theme::Control::Back && parent && parent->gameObject().GetComponent<UICredits>();
}

void FitMessagePopups(InterfaceLayout& layout, const std::vector<GameObject*>& popups, int width, int height) {
  for (const GameObject* popup : popups) {
    // The three tests are independent, so a root carrying several of these components gets each
    // fitting in turn, and null entries are skipped.
    if (popup && IsMessagePopup(*popup)) Fit(layout, *popup, width, height);
    if (popup && popup->GetComponent<UICredits>()) FitCardClose(layout, *popup, width, height);
    if (popup && popup->GetComponent<UIPrivacyPolicy>()) FitConsent(layout, *popup);
  }
}

}  // namespace app
