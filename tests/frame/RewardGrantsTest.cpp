/*
 * Checks that a watched video's name is matched against the placements in order and pays the first
 * non-empty one it contains, or nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "frame/RewardGrants.h"

namespace {

TEST(RewardGrantsTest, AWatchedVideoPaysTheFirstPlacementItsNameContains) {
  // "Wheel" stands before "LuckyWheel" on purpose: a name containing the longer text also contains
  // the shorter, so "Never" must not be granted.
  const RewardGrants::Placement order[] = {
      {"", "Unset"}, {"ThreeX", "ThreeXCoin"}, {"Wheel", "LuckyWheel"}, {"LuckyWheel", "Never"}};
  struct Case {
    std::string_view watched;
    std::optional<std::string_view> grant;
  };
  const Case cases[] = {
      {"ThreeX", "ThreeXCoin"},
      {"Rewarded_LuckyWheel_1", "LuckyWheel"},  // the earlier placement wins
      {"Store", std::nullopt},                  // the empty placement matches nothing
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.watched));
    EXPECT_EQ(RewardGrants::GrantFor(c.watched, order), c.grant);
  }
}

}  // namespace
