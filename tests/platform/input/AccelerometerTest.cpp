/*
 * Checks that the accelerometer keeps the last accepted reading and refuses an infinite one
 * without touching what it held.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/input/Input.h"

namespace {

TEST(AccelerometerTest, ReadsWhatWasSetAndRefusesANonFiniteReading) {
  // The reading is static, so one left by another test is cleared first.
  input::Input::Reset();
  EXPECT_EQ(input::Input::acceleration(), (engine::Vector3{0, 0, -1}));  // lying flat
  EXPECT_TRUE(input::Input::SetAcceleration({0.3f, -0.2f, -0.9f}));
  EXPECT_FALSE(input::Input::SetAcceleration({std::numeric_limits<float>::infinity(), 0, -1}));
  EXPECT_EQ(input::Input::acceleration(), (engine::Vector3{0.3f, -0.2f, -0.9f}));
  input::Input::Reset();
  EXPECT_EQ(input::Input::acceleration(), (engine::Vector3{0, 0, -1}));
}

}  // namespace
