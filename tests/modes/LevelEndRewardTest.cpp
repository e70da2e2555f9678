/*
 * Pins down the money sums at the end of a level: pay for a win or a loss, the video's multiple,
 * career level pay and season rewards. The functions are called without a game, and the extreme
 * inputs check that sums stop at INT_MAX instead of wrapping round.
 */
#include <gtest/gtest.h>

#include <climits>

#include "modes/LevelEndReward.h"

namespace {

TEST(LevelEndRewardTest, WinAndLossPay) {
  struct Case {
    const char* name;
    bool win;
    int levelMoney;
    int failMoney;
    int crashes;
    int complete;
    int crash;
    int total;
  };
  // In these rows the complete part is twice the level money, or twice the fail money after a
  // loss. The crash part is the fail money for each crash left of three: (3 - 2) * 100 = 100.
  const Case cases[] = {
      {"clean win", true, 500, 100, 0, 1000, 300, 1300},
      {"win after two crashes", true, 500, 100, 2, 1000, 100, 1100},
      {"loss on the last crash", false, 500, 100, 3, 200, 0, 200},
      {"huge level money stops at the top", true, INT_MAX, 100, 0, INT_MAX, 300, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LevelEndReward r =
        c.win ? LevelEndReward::Win(c.levelMoney, c.failMoney, c.crashes, 3) : LevelEndReward::Loss(c.failMoney, c.crashes, 3);
    EXPECT_EQ(r.complete, c.complete);
    EXPECT_EQ(r.crash, c.crash);
    EXPECT_EQ(r.total, c.total);
  }
}

TEST(LevelEndRewardTest, TheVideoPaysTheRestOfItsMultiple) {
  EXPECT_EQ(LevelEndReward::VideoExtra(1300, 3), 2600);
  EXPECT_EQ(LevelEndReward::WithVideo(1300, 3), 3900);
  EXPECT_EQ(LevelEndReward::VideoExtra(1300, 1), 0);
  EXPECT_EQ(LevelEndReward::VideoExtra(INT_MAX, 3), INT_MAX);
  // The full sum is wider than an int and not capped, unlike the extra above.
  EXPECT_EQ(LevelEndReward::WithVideo(INT_MAX, 3), 3LL * INT_MAX);
}

TEST(LevelEndRewardTest, CareerAndSeasonSums) {
  EXPECT_EQ(LevelEndReward::LevelMoney(500, 65, 5000, 0), 500);
  // 500 + 65 * 10 = 1150; with 1000 steps the sum would be 65500, so the 5000 limit applies.
  EXPECT_EQ(LevelEndReward::LevelMoney(500, 65, 5000, 10), 1150);
  EXPECT_EQ(LevelEndReward::LevelMoney(500, 65, 5000, 1000), 5000);  // the most a level pays
  EXPECT_EQ(LevelEndReward::LevelMoney(INT_MAX, INT_MAX, INT_MAX, INT_MAX), INT_MAX);
  EXPECT_EQ(LevelEndReward::SeasonReward(50, 25, 2), 100);
  EXPECT_EQ(LevelEndReward::SeasonReward(10000, 7500, INT_MAX), INT_MAX);
  EXPECT_EQ(LevelEndReward::SeasonReward(0, -1, INT_MAX), -INT_MAX);

  struct Case {
    int levelIndex;
    int perSeason;
    bool completed;
  };
  // Complete only at a positive multiple of the season length; level 0 and a length of 0 both give
  // false.
  const Case cases[] = {{10, 10, true}, {20, 10, true}, {11, 10, false}, {9, 10, false},
                        {0, 10, false}, {5, 0, false},  {1, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.levelIndex << " of seasons of " << c.perSeason);
    EXPECT_EQ(LevelEndReward::SeasonCompleted(c.levelIndex, c.perSeason), c.completed);
  }
}

}  // namespace
