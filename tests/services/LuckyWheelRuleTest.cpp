#include <gtest/gtest.h>

#include "platform/engine/Math.h"
#include "services/LuckyWheelRule.h"

namespace {

using Rule = LuckyWheelRule;

TEST(LuckyWheelRuleTest, TheSliceNearestThePointerPays) {
  struct Case {
    int angle;
    int count;
    int slice;
  };
  const Case cases[] = {
      {0, 8, 0}, {45, 8, 1}, {22, 8, 0}, {23, 8, 1}, {315, 8, 7},
      {338, 8, 0},  // past the last slice's middle: the first slice again
      {51, 7, 1},   // slices that are no whole number of degrees
      {0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " degrees on " << c.count << " slices");
    EXPECT_EQ(Rule::SliceAt(c.angle, c.count, Rule::SliceAngle(c.count)), c.slice);
  }
  EXPECT_EQ(Rule::SliceAngle(0), 0.0f);
}

TEST(LuckyWheelRuleTest, TheSpinRestsOnTheSliceItsLengthDecides) {
  const engine::Quaternion start = engine::Quaternion::Euler(0, 0, 0);
  for (const int count : {6, 7, 8}) {
    const float slice = Rule::SliceAngle(count);
    for (int steps = 100; steps < 175; ++steps) {
      SCOPED_TRACE(testing::Message() << count << " slices, " << steps << " half turns");
      const int angle = Rule::StopAngleAfter(start, steps, slice);
      EXPECT_GE(angle, 0);
      EXPECT_LT(angle, 360);
      // It ends on a slice, within the rounding of a whole degree.
      EXPECT_FALSE(Rule::TakesLastHalfTurn(static_cast<float>(angle), slice));
    }
  }
  // Eight slices: an even count of half turns rests where it is, an odd one takes its last half.
  EXPECT_EQ(Rule::StopAngleAfter(start, 2, 45), 45);
  EXPECT_EQ(Rule::StopAngleAfter(start, 3, 45), 90);
}

TEST(LuckyWheelRuleTest, TurnAboutTheAxisInDegrees) {
  EXPECT_NEAR(Rule::Degrees(engine::Quaternion::Euler(0, 0, 90)), 90, 0.01);
  EXPECT_NEAR(Rule::Degrees(engine::Quaternion::Euler(0, 0, -90)), 270, 0.01);
  EXPECT_FALSE(Rule::TakesLastHalfTurn(10, 0));
}

}  // namespace
