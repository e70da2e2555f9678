#include "app/window/BadgeCard.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/window/MenuPen.h"
#include "app/window/Theme.h"
#include "frame/NumberText.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "services/AchievementButton.h"
#include "services/AchievementManager.h"
#include "services/BadgeRule.h"

namespace app {

using engine::Rect;
using theme::Role;

bool DrawBadgeCard(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const engine::GameObject& o = *b.object;
  if (!o.GetComponent<AchievementButton>()) return false;
  const AchievementManager* badges = AchievementManager::Instance.get();
  if (!badges) return true;
  const Achievements* entry = nullptr;
  for (const Achievements& a : badges->currentAchievementDataset.achievements) {
    if (engine::EnumName(a.achievementsID) == o.name) entry = &a;
  }
  if (!entry) return true;
  // Right of the picture, under the name and the bar (design pixels of the 340 x 220 card).
  const float s = b.canvasScale;
  const Rect& r = b.rect;
  const float column = r.x + r.width / 2 - 40 * s, cy = r.y + r.height / 2;
  Pen pen{b, b.alpha, items};
  const long long target = entry->AchievementTargetCounter;
  const long long done = std::clamp<long long>(entry->AchievementCurrentCounter, 0, std::max(0LL, target));
  pen.Text({column, cy - 4 * s, 200 * s, 30 * s}, NumberText::N0(done) + "/" + NumberText::N0(target), 18,
           theme::Colour(Role::Muted), true);
  // A badge that pays nothing shows no reward, not a bare "0".
  if (entry->rewardPrice > 0) pen.Reward({column, cy + 30 * s, 200 * s, 40 * s}, entry->rewardPrice, entry->rewardRozoZiruActive, 22);
  // Completed: a tick on a green disc; reached and not yet paid: the gift to claim.
  const bool claimable = BadgeRule::Reached(*entry);
  if (!entry->isCompleted && !claimable) return true;
  const float side = 44 * s;
  const Rect at{r.x + r.width - side - 10 * s, r.y + 10 * s, side, side};
  pen.Quad(at, theme::Colour(entry->isCompleted ? Role::Money : Role::Primary), side / 2);
  pen.Icon(at, entry->isCompleted ? theme::icon::kCheck : 0xF06B, side * 0.55f, theme::Colour(Role::PrimaryInk));
  return true;
}

bool DrawBadgeDetail(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const engine::GameObject& o = *b.object;
  const auto* text = o.GetComponent<ui::Text>();
  const engine::Transform* parent = o.transform().parent();
  if (!text || !text->isActiveAndEnabled() || !parent) return false;
  const std::string plain = ui::StripRichText(text->text);
  Pen pen{b, b.alpha, items};
  const float s = b.canvasScale;
  if (o.name == "SelectedAchievementStepValueText") {
    // Light on the bar, whatever the bar's fill.
    pen.Text(b.rect, plain, theme::Sizes().small, theme::Colour(Role::Text), true);
    return true;
  }
  if (o.name != "SelectedAchievementDescriptionText" || parent->gameObject().name != "SelectedAchievement") return false;
  // "250 <currency name> \n<own it>\n \n<what to do>": the amount as its figure and coin.
  const std::size_t digits = plain.find_first_not_of("0123456789");
  const std::size_t cut = plain.find('\n');
  if (digits == 0 || digits == std::string::npos || cut == std::string::npos || digits > 12) return false;
  const bool gold = plain.substr(digits, cut - digits).find("Gold") != std::string::npos;
  const long long amount = std::stoll(plain.substr(0, digits));
  std::vector<std::string> lines;
  for (std::size_t at = cut + 1; at <= plain.size();) {
    const std::size_t end = std::min(plain.size(), plain.find('\n', at));
    std::string line = plain.substr(at, end - at);
    if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(std::move(line));
    at = end + 1;
  }
  const float row = 44 * s;
  // A badge that pays nothing shows no reward line.
  const int first = amount > 0 ? 1 : 0;
  const float top = b.rect.y + b.rect.height / 2 - row * (static_cast<float>(first) + static_cast<float>(lines.size())) / 2;
  if (amount > 0) pen.Reward({b.rect.x, top, b.rect.width, row}, amount, gold, 30);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    pen.Text({b.rect.x, top + row * static_cast<float>(i + first), b.rect.width, row}, lines[i], theme::Sizes().small,
             theme::Colour(i == 0 ? Role::Muted : Role::Text), i == 0);
  }
  return true;
}

namespace {

bool IsBar(const engine::GameObject& o) {
  return o.name == "AchievementFillAmount" || o.name == "SelectedAchievementFillAmount";
}

// The box of the object of that name among `b`'s children, at `b`'s index `at`, or none.
InterfaceBox* ChildBox(std::vector<InterfaceBox>& boxes, std::size_t at, std::string_view name) {
  for (std::size_t c = at + 1; c < boxes.size(); ++c) {
    const engine::Transform* parent = boxes[c].object->transform().parent();
    if (!parent) break;
    if (parent == &boxes[at].object->transform() && boxes[c].object->name == name) return &boxes[c];
    // Past the holder's own subtree.
    bool under = false;
    for (const engine::Transform* t = parent; t && !under; t = t->parent()) under = t == &boxes[at].object->transform();
    if (!under) break;
  }
  return nullptr;
}

// The lines the detail's text takes, its reward line among them where it pays something.
int DetailRows(const std::string& plain) {
  int rows = 0;
  for (std::size_t at = 0; at <= plain.size();) {
    const std::size_t end = std::min(plain.size(), plain.find('\n', at));
    const std::string line = plain.substr(at, end - at);
    if (line.find_first_not_of(' ') != std::string::npos && (at > 0 || !(line.size() > 1 && line[0] == '0' && line[1] == ' '))) ++rows;
    at = end + 1;
  }
  return std::max(1, rows);
}

void LayCard(std::vector<InterfaceBox>& boxes, std::size_t at) {
  const Rect r = boxes[at].rect;
  const float s = boxes[at].canvasScale;
  InterfaceBox* picture = ChildBox(boxes, at, "AchievementSprite");
  InterfaceBox* name = ChildBox(boxes, at, "AchievementNameText");
  InterfaceBox* bar = ChildBox(boxes, at, "AchievementFillAmount");
  if (!picture || !name || !bar) return;
  const float left = picture->rect.x + picture->rect.width + 6 * s, right = r.x + r.width - 12 * s;
  if (right - left < 40 * s) return;
  // One line, smaller where a long name needs it, clear of the card's edge.
  name->rect = {left, name->rect.y, right - left, name->rect.height};
  name->wrapText = false;
  const float thick = 20 * s;
  bar->rect = {left, bar->rect.y + bar->rect.height / 2 - thick / 2 + 2 * s, right - left, thick};
}

void LayDetail(std::vector<InterfaceBox>& boxes, std::size_t at) {
  const Rect r = boxes[at].rect;
  const float s = boxes[at].canvasScale;
  InterfaceBox* picture = ChildBox(boxes, at, "SelectedAchievementSprite");
  InterfaceBox* name = ChildBox(boxes, at, "SelectedAchievementNameText");
  InterfaceBox* text = ChildBox(boxes, at, "SelectedAchievementDescriptionText");
  InterfaceBox* bar = ChildBox(boxes, at, "SelectedAchievementFillAmount");
  InterfaceBox* steps = ChildBox(boxes, at, "SelectedAchievementStepValue");
  if (!picture || !name || !text || !bar || !steps) return;
  const auto* words = text->object->GetComponent<ui::Text>();
  const float side = std::min(0.34f * r.height, 0.45f * r.width);
  const std::string plain = words ? ui::StripRichText(words->text) : std::string();
  const float wide = r.width - 2 * 40 * s;
  // Room for the rows drawn, and for the text as the game wrote it, blank lines and all.
  const float written = words ? MeasureText(plain, DrawnPixels(static_cast<float>(words->fontSize), text->scale), wide).y * 1.1f : 0;
  const float textH = std::max(written, 44 * s * static_cast<float>(DetailRows(plain)));
  const float stepsH = steps->rect.height;
  // What the card holds, and the gaps between, grown together to fill its height.
  const float held = side + name->rect.height + textH + stepsH;
  const float gaps[] = {28, 14, 12, 30, 28};
  float gapSum = 0;
  for (float g : gaps) gapSum += g * s;
  const float k = std::clamp((r.height - held) / std::max(1.0f, gapSum), 0.5f, 2.2f);
  float y = r.y + (r.height - held - gapSum * k) / 2 + gaps[0] * s * k;
  const float cx = r.x + r.width / 2;
  picture->rect = {cx - side / 2, y, side, side};
  y += side + gaps[1] * s * k;
  name->rect = {r.x + 20 * s, y, r.width - 40 * s, name->rect.height};
  y += name->rect.height + gaps[2] * s * k;
  text->rect = {cx - wide / 2, y, wide, textH};
  y += textH + gaps[3] * s * k;
  // One bar: the progress fills it, its count on it; the count's own plate is not drawn.
  const Rect from = steps->rect;
  steps->rect = {cx - wide / 2, y, wide, stepsH};
  bar->rect = steps->rect;
  steps->alpha = 0;
  const std::size_t stepsAt = static_cast<std::size_t>(steps - boxes.data());
  for (std::size_t c = stepsAt + 1; c < boxes.size() && boxes[c].object->transform().parent() == &steps->object->transform(); ++c) {
    boxes[c].rect = {steps->rect.x, steps->rect.y + (boxes[c].rect.y - from.y), steps->rect.width, boxes[c].rect.height};
  }
}

}  // namespace

void LayBadges(std::vector<InterfaceBox>& boxes, std::size_t first) {
  const InterfaceBox* grid = nullptr;
  for (std::size_t b = first; b < boxes.size(); ++b) {
    const engine::GameObject& o = *boxes[b].object;
    if (o.name == "AchievementsScrollView") grid = &boxes[b];
    if (o.GetComponent<AchievementButton>()) LayCard(boxes, b);
    const engine::Transform* parent = o.transform().parent();
    if (o.name != "SelectedAchievement" || !parent || parent->gameObject().name.rfind("UIAchievements", 0) != 0) continue;
    // As tall as the grid's panel beside it (the grid and its margin), top and foot in line.
    if (grid) {
      const float m = 20 * grid->canvasScale;
      boxes[b].rect.y = grid->rect.y - m;
      boxes[b].rect.height = grid->rect.height + 2 * m;
    }
    LayDetail(boxes, b);
  }
}

bool DrawBadgeBarEdge(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  if (!IsBar(*b.object) || b.alpha <= 0.05f) return false;
  Pen pen{b, b.alpha, items};
  const Rect& r = b.rect;
  render::Quad2D& edge = pen.Quad(r, {0, 0, 0, 0}, r.height / 2);
  edge.borderWidth = std::max(1.0f, 1.5f * b.canvasScale);
  edge.border = PenFaded(theme::Colour(Role::CardEdge), b.alpha);
  return true;
}

}  // namespace app
