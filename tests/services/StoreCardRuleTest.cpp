/*
 * Checks the free store cards' rules: parsing a stored watch count, comparing it with the daily
 * limit, and telling a used social card from an unused one.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "services/StoreCardRule.h"

namespace {

TEST(StoreCardRuleTest, FreeCardsPayOnceOrUpToTheDailyLimit) {
  struct Case {
    std::string_view stored;
    int watched;
  };
  // Text that is not wholly a number, or that overflows int, reads as 0 watched.
  const Case cases[] = {{"0", 0}, {"3", 3}, {"", 0}, {"x", 0}, {"2x", 0}, {" 2", 0}, {"99999999999", 0}};
  for (const Case& c : cases) EXPECT_EQ(StoreCardRule::WatchedCount(c.stored), c.watched) << c.stored;

  EXPECT_FALSE(StoreCardRule::VideoUsedUp(2, 3));
  EXPECT_TRUE(StoreCardRule::VideoUsedUp(3, 3));
  EXPECT_TRUE(StoreCardRule::VideoUsedUp(0, 0));
  EXPECT_FALSE(StoreCardRule::SocialUsed(""));
  EXPECT_TRUE(StoreCardRule::SocialUsed("Instagram"));
}

}  // namespace
