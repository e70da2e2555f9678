#include "app/window/BadgeCard.h"

#include <algorithm>
#include <string>

#include "app/window/MenuPen.h"
#include "app/window/Theme.h"
#include "frame/NumberText.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/GameObject.h"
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

}  // namespace app
