#include "services/BadgeRule.h"

#include <climits>

bool BadgeRule::IsDerived(AchievementsID id) {
  return id == AchievementsID::BadgeGoldBusiness || id == AchievementsID::BadgePelkClass ||
         id == AchievementsID::BadgeStable;
}

int BadgeRule::AddSaturated(int value, long long step) {
  const long long total = static_cast<long long>(value) + step;
  return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

bool BadgeRule::Reached(const Achievements& entry) {
  return !entry.isCompleted && entry.AchievementCurrentCounter >= entry.AchievementTargetCounter;
}

bool BadgeRule::Step(Achievements& entry) {
  if (!IsDerived(entry.achievementsID)) entry.AchievementCurrentCounter = AddSaturated(entry.AchievementCurrentCounter, 1);
  if (!Reached(entry)) return false;
  entry.AchievementCurrentCounter = entry.AchievementTargetCounter;
  entry.isCompleted = true;
  return true;
}

std::optional<int> BadgeRule::DerivedCounter(AchievementsID id, int money, int gold, int claimedDays) {
  switch (id) {
    case AchievementsID::BadgeGoldBusiness:
      return gold;
    case AchievementsID::BadgePelkClass:
      return money;
    case AchievementsID::BadgeStable:
      return claimedDays;
    default:
      return std::nullopt;
  }
}

bool BadgeRule::FinalBadgeDue(const std::vector<Achievements>& list) {
  bool open = false;
  for (const Achievements& entry : list) {
    open = open || (entry.achievementsID == AchievementsID::BadgeInvincible && !entry.isCompleted);
  }
  if (!open) return false;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->achievementsID != AchievementsID::BadgeInvincible) return it->isCompleted;
  }
  return false;
}

void BadgeRule::StepFinalBadgeToItsLast(std::vector<Achievements>& list) {
  for (const Achievements& entry : list) {
    if (entry.achievementsID != AchievementsID::BadgeInvincible || entry.isCompleted) continue;
    const long long missing =
        static_cast<long long>(entry.AchievementTargetCounter) - entry.AchievementCurrentCounter - 1;
    if (missing > 0) {
      for (Achievements& same : list) {
        if (same.achievementsID == AchievementsID::BadgeInvincible) {
          same.AchievementCurrentCounter = AddSaturated(same.AchievementCurrentCounter, missing);
        }
      }
    }
    return;
  }
}
