#include "app/window/BadgeCard.h"

#include <algorithm>
#include <string>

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
  pen.Reward({column, cy + 30 * s, 200 * s, 40 * s}, entry->rewardPrice, entry->rewardRozoZiruActive, 22);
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
  const float top = b.rect.y + b.rect.height / 2 - row * (1 + static_cast<float>(lines.size())) / 2;
  pen.Reward({b.rect.x, top, b.rect.width, row}, amount, gold, 30);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    pen.Text({b.rect.x, top + row * static_cast<float>(i + 1), b.rect.width, row}, lines[i], theme::Sizes().small,
             theme::Colour(i == 0 ? Role::Muted : Role::Text), i == 0);
  }
  return true;
}

}  // namespace app
