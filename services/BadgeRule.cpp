/*
 * Holds the counting rules of the badges as functions without state of their own: they work on the
 * entries passed in and leave storing, paying and banners to the caller. Counting badges gain one
 * per step, derived ones mirror a balance or the claimed days. Both complete through Complete,
 * except when TakeAccountProgress copies a completion from the account, which sets the flag
 * directly so that no reward follows.
 */
#include "services/BadgeRule.h"

#include <algorithm>
#include <climits>
#include <map>

bool BadgeRule::IsDerived(AchievementsID id) {
  return id == AchievementsID::BadgeGoldBusiness || id == AchievementsID::BadgePelkClass ||
         id == AchievementsID::BadgeStable;
}

int BadgeRule::AddSaturated(int value, long long step) {
  // The sum is formed in 64 bits, as INT_MAX + 1 would overflow an int; only the upper end is
  // clamped.
  const long long total = static_cast<long long>(value) + step;
  return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

bool BadgeRule::Reached(const Achievements& entry) {
  return !entry.isCompleted && entry.AchievementCurrentCounter >= entry.AchievementTargetCounter;
}

bool BadgeRule::Complete(Achievements& entry) {
  if (!Reached(entry)) return false;
  // Sets a count that ran past back to the target: 700 of 500 is kept as 500. The flag then makes
  // Reached false, so a second call returns false and the completion is reported once.
  entry.AchievementCurrentCounter = entry.AchievementTargetCounter;
  entry.isCompleted = true;
  return true;
}

bool BadgeRule::Step(Achievements& entry) {
  // A completed badge shows its target from then on.
  if (entry.isCompleted) {
    HoldAtTarget(entry);
    return false;
  }
  if (!IsDerived(entry.achievementsID)) entry.AchievementCurrentCounter = AddSaturated(entry.AchievementCurrentCounter, 1);
  return Complete(entry);
}

bool BadgeRule::HoldAtTarget(Achievements& entry) {
  if (!entry.isCompleted || IsDerived(entry.achievementsID) ||
      entry.AchievementCurrentCounter == entry.AchievementTargetCounter) {
    return false;
  }
  entry.AchievementCurrentCounter = entry.AchievementTargetCounter;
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
  // The last entry of another badge decides, so the order of the list matters; earlier open badges
  // do not hold the final one back.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->achievementsID != AchievementsID::BadgeInvincible) return it->isCompleted;
  }
  return false;
}

void BadgeRule::StepFinalBadgeToItsLast(std::vector<Achievements>& list) {
  for (const Achievements& entry : list) {
    if (entry.achievementsID != AchievementsID::BadgeInvincible || entry.isCompleted) continue;
    // Leaves exactly one step to go: with 10 of 1000, 989 are added and the count is 999, so the
    // caller's next Step completes the badge.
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

BadgeRule::Taken BadgeRule::TakeAccountProgress(std::vector<Achievements>& list,
                                                const std::vector<Achievements>& account) {
  Taken taken;
  std::map<AchievementsID, size_t> seen;
  for (Achievements& entry : list) {
    // Repeated ids are paired by occurrence: the second entry of an id here is compared with the
    // second one in the account's list.
    size_t nth = seen[entry.achievementsID]++;
    const Achievements* there = nullptr;
    for (const Achievements& candidate : account) {
      if (candidate.achievementsID != entry.achievementsID) continue;
      if (nth == 0) {
        there = &candidate;
        break;
      }
      --nth;
    }
    if (!there) {
      taken.aheadOfAccount = true;
      continue;
    }
    if (entry.isCompleted) {
      taken.aheadOfAccount = taken.aheadOfAccount || !there->isCompleted;
      continue;
    }
    if (there->isCompleted) {
      entry.isCompleted = true;
      if (!IsDerived(entry.achievementsID)) entry.AchievementCurrentCounter = entry.AchievementTargetCounter;
      taken.changed = true;
      continue;
    }
    if (!IsDerived(entry.achievementsID) && entry.AchievementCurrentCounter > there->AchievementCurrentCounter) {
      taken.aheadOfAccount = true;
    }
    if (!IsDerived(entry.achievementsID) && there->AchievementCurrentCounter > entry.AchievementCurrentCounter) {
      // Up to the target: a count there at or past it completes the badge here, paid once.
      const int count = std::min(there->AchievementCurrentCounter, std::max(0, entry.AchievementTargetCounter));
      // isCompleted stays unset, so the manager's check completes and pays the badge. With target
      // 10, a count of 3 here and 12 there gives 10; a count already at 10 here gives no change.
      if (count > entry.AchievementCurrentCounter) {
        entry.AchievementCurrentCounter = count;
        taken.changed = true;
      }
    }
  }
  return taken;
}
