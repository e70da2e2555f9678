#include "platform/rooms/PlayerNumbering.h"
#include "platform/rooms/CountdownTimer.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using player_numbering::NumberFor;
using player_numbering::Seat;

TEST(PlayerNumbering, TakesTheLowestFreeNumberOfThePlayersBeforeIt) {
  struct Case {
    std::vector<Seat> players;
    int local;
    std::optional<int> expected;
  };
  const std::vector<Case> cases = {
      {{{1, -1}}, 1, 0},                        // alone
      {{{1, 0}, {3, 2}, {5, -1}}, 5, 1},        // a gap after a leave is filled
      {{{5, -1}, {1, 0}, {2, 1}}, 5, 2},        // any order in, actor order walked
      {{{1, 0}, {2, -1}, {3, -1}}, 3, std::nullopt},  // a lower actor without a number: wait
      {{{1, -1}, {2, 0}}, 1, 0},                // only the players before it count
      {{{1, 0}}, 9, std::nullopt},              // not in the room
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(NumberFor(cases[i].players, cases[i].local), cases[i].expected);
  }
}

TEST(StartCountdown, EndsAtExactlyFiveSecondsAcrossTheClockWrap) {
  constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
  EXPECT_DOUBLE_EQ(start_countdown::Remaining(1000, 1000), 5.0);
  EXPECT_DOUBLE_EQ(start_countdown::Remaining(6000, 1000), 0.0);   // ended
  EXPECT_LT(start_countdown::Remaining(9000, 1000), 0.0);          // long elapsed
  EXPECT_EQ(start_countdown::Elapsed(min + 499, max - 500), 1000);  // across the wrap
  EXPECT_DOUBLE_EQ(start_countdown::Remaining(min + 4499, max - 500), 0.0);
}

}  // namespace
