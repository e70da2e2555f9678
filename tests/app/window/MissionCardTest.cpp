#include <gtest/gtest.h>

#include <string>

#include "app/window/MissionCard.h"

namespace {

// The time bar reads the rows as the missions write them; a row without a time draws no bar.
TEST(MissionCardTest, ReadsTheTimeAtTheEndOfAMissionRow) {
  const struct {
    std::string row;
    float seconds;
  } cases[] = {
      {"TARGET TIME: 2:30.000", 150},
      {"CURRENT TIME: 0:03.499", 3.499f},
      {"ZEIT: 12:00.500", 720.5f},
      {"TARGET SPEED: 80 KM/H", -1},
      {"Arrive at the targeted place in time!", -1},
      {"", -1},
  };
  for (const auto& c : cases) EXPECT_NEAR(app::RowSeconds(c.row), c.seconds, 1e-3f) << c.row;
}

}  // namespace
