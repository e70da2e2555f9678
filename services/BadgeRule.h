#pragma once
#include <optional>
#include <vector>

#include "services/Achievements.h"

// How a badge counts, completes and what it pays: values in, values out. The badge manager
// stores, tells and pays what this decides.
class BadgeRule {
 public:
  // The badges that mirror another value (gold, money, claimed days) take no counter step.
  static bool IsDerived(AchievementsID id);
  // The counter stops at the top of its range.
  static int AddSaturated(int value, long long step);
  // One step of a badge; true when this step completes it (its counter then shows the target).
  // A completed badge takes no more steps.
  static bool Step(Achievements& entry);
  // A completed counting badge's counter set to its target (a list stored while completed
  // badges kept counting); true when it changed.
  static bool HoldAtTarget(Achievements& entry);
  // A badge whose counter reached its target and is not yet completed.
  static bool Reached(const Achievements& entry);
  // A reached badge completed without a step, its counter showing the target; true when it was
  // reached.
  static bool Complete(Achievements& entry);

  // The reward of a completed badge: gold when set, else money.
  struct Prize {
    bool gold = false;
    int amount = 0;
  };
  static Prize PrizeOf(const Achievements& entry) { return {entry.rewardRozoZiruActive, entry.rewardPrice}; }

  // The counter a mirroring badge shows; nullopt for a counting one.
  static std::optional<int> DerivedCounter(AchievementsID id, int money, int gold, int claimedDays);

  // The final badge is due while it is open and the last other badge of the list is completed.
  static bool FinalBadgeDue(const std::vector<Achievements>& list);
  // Brings the final badge to one step short of its target, so the next step completes it
  // without a long run of steps that cannot.
  static void StepFinalBadgeToItsLast(std::vector<Achievements>& list);

  // The account's progress taken into the device's list, badge by badge (the n-th entry of an
  // id with the account's n-th of that id): a badge completed on either side is completed,
  // without a second reward, and a counting badge keeps the larger count, up to its target
  // (where the badge manager completes it).
  struct Taken {
    bool changed = false;          // the list took something of the account's
    bool aheadOfAccount = false;   // the account lacks something of the list
  };
  static Taken TakeAccountProgress(std::vector<Achievements>& list, const std::vector<Achievements>& account);
};
