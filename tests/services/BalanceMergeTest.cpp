#include <gtest/gtest.h>

#include <climits>

#include "frame/BalanceRule.h"
#include "services/BalanceMerge.h"

namespace {

constexpr int kMost = BalanceRule::kMostBalance;

TEST(BalanceMergeTest, ServerValuePlusTheChangeMadeHere) {
  struct Case {
    int server;
    int local;
    int base;
    int merged;
    bool raisedToZero;
    bool differs;
    long long countedElsewhere = 0;
  };
  const Case cases[] = {
      {500, 300, 300, 500, false, false},           // nothing changed here: the server's value
      {500, 400, 300, 600, false, true},            // earned 100 here, other device's 200 kept
      {500, 200, 300, 400, false, true},            // spent 100 here
      {100, 0, 300, 0, true, true},                 // both spent the same money
      {kMost, kMost, 0, kMost, false, false},       // stops at the top
      {kMost - 1, 10, 0, kMost, false, true},
      {0, 0, INT_MAX, 0, true, false},              // far below 0 in 64 bits
      {20000, 20000, 20000, 20000, false, false},   // first run base
      // A level another device had won first: its 3,800 paid here are not added again.
      {23800, 23800, 20000, 23800, false, false, 3800},
      {23800, 24800, 20000, 24800, false, true, 3800},  // a video's 1,000 beside it is
      {23800, 1000, 20000, 1000, false, true, 3800},    // spent here meanwhile
      {0, 1000, 0, 0, true, false, 3800},               // down to 0 at most
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.server << " + " << c.local << " - " << c.base << " - " << c.countedElsewhere);
    const BalanceMerge::Result r = BalanceMerge::Merge(c.server, c.local, c.base, c.countedElsewhere);
    EXPECT_EQ(r.merged, c.merged);
    EXPECT_EQ(r.raisedToZero, c.raisedToZero);
    EXPECT_EQ(r.differs, c.differs);
  }
}

TEST(BalanceMergeTest, UploadsWhenTheServerLacksTheValueOrAChangeWaits) {
  const BalanceMerge::Result same = BalanceMerge::Merge(500, 300, 300);
  const BalanceMerge::Result changed = BalanceMerge::Merge(500, 400, 300);
  EXPECT_FALSE(BalanceMerge::NeedsUpload(same, false));
  EXPECT_TRUE(BalanceMerge::NeedsUpload(same, true));
  EXPECT_TRUE(BalanceMerge::NeedsUpload(changed, false));
}

TEST(BalanceMergeTest, OnlyARepeatedConflictWaits) {
  EXPECT_FALSE(BalanceMerge::ConflictWaits(0));
  EXPECT_TRUE(BalanceMerge::ConflictWaits(1));
  EXPECT_TRUE(BalanceMerge::ConflictWaits(5));
}

}  // namespace
