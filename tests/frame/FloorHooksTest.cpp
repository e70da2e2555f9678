/*
 * Checks the small hooks through which separate parts of the game reach each other: a slot holding
 * the live object of an interface, rewards paid by name, and listeners told of balance changes.
 * The slot must forget a destroyed object, and a second registration under one name must replace
 * the first. The last test puts this together with real managers, where later copies of the
 * listeners must not make a change count twice.
 */
#include <gtest/gtest.h>

#include <vector>

#include "frame/AppValueController.h"
#include "frame/BalanceNotice.h"
#include "frame/LiveSlot.h"
#include "frame/RewardGrants.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/analytics/RecordingAnalyticsClient.h"
#include "platform/engine/World.h"
#include "services/AchievementManager.h"
#include "services/GameAnalyticsManager.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// The interface does not derive from engine::Component, so a component handed to Claim may or may
// not answer it. The last part of the first test relies on that.
struct Counted : LiveSlot<Counted> {
  virtual ~Counted() = default;
};
struct CountedComponent : engine::Component, Counted {};

TEST(FloorHooksTest, ASlotReadsItsLiveObjectAndNullOnceThatIsGone) {
  testing_support::HeadlessWorld h;
  EXPECT_EQ(Counted::Live(), nullptr);
  engine::GameObject& first = h.world().CreateObject("first");
  CountedComponent& live = first.AddComponent<CountedComponent>();
  Counted::Claim(live);
  EXPECT_EQ(Counted::Live(), &live);
  h.world().Destroy(&first);
  // The slot is read only after a frame, so that the destruction has been carried out.
  h.RunFrame();
  EXPECT_EQ(Counted::Live(), nullptr);
  // A component that does not answer the slot's interface reads as none.
  engine::Component& other = h.world().CreateObject("other").AddComponent<AppValueController>();
  Counted::Claim(other);
  EXPECT_EQ(Counted::Live(), nullptr);
}

TEST(FloorHooksTest, AGrantOrListenerRegisteredAgainReplacesTheEarlierOne) {
  int first = 0, second = 0;
  RewardGrants::Register("FloorHooksTestGrant", [&] { ++first; });
  RewardGrants::Register("FloorHooksTestGrant", [&] { ++second; });
  EXPECT_TRUE(RewardGrants::Pay("FloorHooksTestGrant"));
  EXPECT_FALSE(RewardGrants::Pay("FloorHooksTestNobodysGrant"));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  std::vector<BalanceChange::Step> told;
  BalanceNotice::Listen("FloorHooksTest", [&](const BalanceChange& c) { told.push_back(c.step); });
  // Both listeners write to the same vector, so if the second were added instead of replacing the
  // first, told would hold two steps.
  BalanceNotice::Listen("FloorHooksTest", [&](const BalanceChange& c) { told.push_back(c.step); });
  BalanceNotice::Tell({BalanceChange::Step::Taken, BalanceChange::Currency::RozoZiru, 5});
  EXPECT_EQ(told, std::vector<BalanceChange::Step>{BalanceChange::Step::Taken});
  // The listener refers to the local vector told, so it is replaced with nullptr before that
  // vector goes away.
  BalanceNotice::Listen("FloorHooksTest", nullptr);
}

// Every menu load wakes another copy of the badges and the analytics: each balance change is
// still counted once, and a refused spend reaches the badges but not the analytics.
TEST(FloorHooksTest, LaterCopiesOfTheListenersLeaveEachChangeToldOnce) {
  testing_support::HeadlessWorld h;
  AppValueController& values = h.world().CreateObject("AppValueController").AddComponent<AppValueController>();
  AchievementManager& badges = h.world().CreateObject("AchievementManager").AddComponent<AchievementManager>();
  h.world().CreateObject("GameAnalyticsManager").AddComponent<GameAnalyticsManager>();
  h.world().CreateObject("AchievementManager").AddComponent<AchievementManager>();
  h.world().CreateObject("GameAnalyticsManager").AddComponent<GameAnalyticsManager>();
  h.RunFrame();
  auto& recorder = dynamic_cast<analytics::RecordingAnalyticsClient&>(analytics::AnalyticsClient::Get());
  recorder.Clear();
  badges.checkedBalances.clear();

  EXPECT_TRUE(values.GameMoneyEconomy(100));
  // The first copy is the one read, so it must go on hearing changes after the second has woken.
  EXPECT_EQ(badges.checkedBalances.size(), 1u);
  EXPECT_EQ(recorder.Of<analytics::ResourceEventCall>().size(), 1u);
  // The test sets no gold balance, so the refusal depends on the starting one being below 1000.
  EXPECT_FALSE(values.GameGoldEconomy(-1000));
  EXPECT_EQ(badges.checkedBalances.size(), 2u);
  EXPECT_EQ(recorder.Of<analytics::ResourceEventCall>().size(), 1u);
}

}  // namespace
