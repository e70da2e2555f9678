/*
 * Checks the badge arithmetic on plain values, without a game or scene. A step either moves a
 * badge's counter or completes it, while mirroring badges take their counter from totals kept
 * elsewhere. The final badge depends on its place in the list, after the other badges.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "services/BadgeRule.h"

namespace {

Achievements Badge(AchievementsID id, int current, int target, bool completed = false) {
  Achievements badge;
  badge.achievementsID = id;
  badge.AchievementCurrentCounter = current;
  badge.AchievementTargetCounter = target;
  badge.isCompleted = completed;
  return badge;
}

TEST(BadgeRuleTest, AStepCountsAndCompletesOnce) {
  struct Case {
    const char* name;
    Achievements badge;
    bool completes;
    int counterAfter;
    bool completedAfter;
  };
  const Case cases[] = {
      {"short of the target", Badge(AchievementsID::BadgeOnline, 0, 3), false, 1, false},
      {"reaches the target", Badge(AchievementsID::BadgeOnline, 2, 3), true, 3, true},
      {"completed holds its target", Badge(AchievementsID::BadgeOnline, 3, 3, true), false, 3, true},
      {"completed past its target shows the target", Badge(AchievementsID::BadgeOnline, INT_MAX, 3, true), false, 3,
       true},
      {"a completed mirroring badge keeps its mirror", Badge(AchievementsID::BadgeGoldBusiness, 9, 3, true), false, 9,
       true},
      {"past the target shows the target", Badge(AchievementsID::BadgeOnline, 9, 3), true, 3, true},
      {"a mirroring badge takes no step", Badge(AchievementsID::BadgePelkClass, 0, 3), false, 0, false},
      {"a mirroring badge at its target completes", Badge(AchievementsID::BadgeStable, 5, 3), true, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Step changes the badge it is given, so each case works on a copy. It returns true only for
    // the step that completes: 2 of 3 becomes 3 and true, while a badge already completed returns
    // false.
    Achievements badge = c.badge;
    EXPECT_EQ(BadgeRule::Step(badge), c.completes);
    EXPECT_EQ(badge.AchievementCurrentCounter, c.counterAfter);
    EXPECT_EQ(badge.isCompleted, c.completedAfter);
  }
  // A plain addition would overflow here, which is undefined for a signed int; the sum stays at
  // the maximum instead.
  EXPECT_EQ(BadgeRule::AddSaturated(INT_MAX, 1), INT_MAX);
}

TEST(BadgeRuleTest, MirroringBadgesAndPrizes) {
  // The three totals differ, so each result shows which one was picked: 7 is the second, 100 the
  // first and 3 the third. A badge that counts its own steps gets no value.
  EXPECT_EQ(BadgeRule::DerivedCounter(AchievementsID::BadgeGoldBusiness, 100, 7, 3), 7);
  EXPECT_EQ(BadgeRule::DerivedCounter(AchievementsID::BadgePelkClass, 100, 7, 3), 100);
  EXPECT_EQ(BadgeRule::DerivedCounter(AchievementsID::BadgeStable, 100, 7, 3), 3);
  EXPECT_EQ(BadgeRule::DerivedCounter(AchievementsID::BadgeOnline, 100, 7, 3), std::nullopt);

  Achievements badge = Badge(AchievementsID::BadgeOnline, 1, 1);
  badge.rewardPrice = 250;
  badge.rewardRozoZiruActive = true;
  EXPECT_TRUE(BadgeRule::PrizeOf(badge).gold);
  EXPECT_EQ(BadgeRule::PrizeOf(badge).amount, 250);
  badge.rewardRozoZiruActive = false;
  EXPECT_FALSE(BadgeRule::PrizeOf(badge).gold);
}

TEST(BadgeRuleTest, TheFinalBadgeIsDueOnceTheLastOtherBadgeIsDone) {
  const auto final = [](bool completed) { return Badge(AchievementsID::BadgeInvincible, 0, 1000000, completed); };
  const Achievements done = Badge(AchievementsID::BadgeOnline, 1, 1, true);
  const Achievements open = Badge(AchievementsID::BadgeMasterDriver, 0, 1);
  // Only the badge just before the final one matters: with open, done the final badge is due
  // although one is unfinished, and with done, open it is not.
  EXPECT_TRUE(BadgeRule::FinalBadgeDue({open, done, final(false)}));
  EXPECT_FALSE(BadgeRule::FinalBadgeDue({done, open, final(false)}));
  EXPECT_FALSE(BadgeRule::FinalBadgeDue({open, done, final(true)}));
  EXPECT_FALSE(BadgeRule::FinalBadgeDue({final(false)}));
  EXPECT_FALSE(BadgeRule::FinalBadgeDue({done}));

  // One step short, so the next step completes it.
  std::vector<Achievements> list = {done, final(false)};
  BadgeRule::StepFinalBadgeToItsLast(list);
  // The target is 1000000, so one step short is 999999, and the ordinary Step that follows
  // completes it. The other badge's counter is left alone.
  EXPECT_EQ(list[1].AchievementCurrentCounter, 999999);
  EXPECT_TRUE(BadgeRule::Step(list[1]));
  EXPECT_EQ(list[0].AchievementCurrentCounter, 1);
}

}  // namespace
