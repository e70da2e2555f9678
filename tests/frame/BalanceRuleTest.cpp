/*
 * Pins down the arithmetic of BalanceRule at its limits: whether a balance covers a fee, what is
 * left after applying it, which stored balances count as damaged and how a balance sent as text is
 * read. A negative fee spends and a positive one pays out. The tables hold values on both sides of
 * each limit, above all where int arithmetic could overflow.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string_view>

#include "frame/BalanceRule.h"

namespace {

// 1073741824, as the reading table shows. It is far enough below INT_MAX that kMost + 1 is still a
// valid int.
constexpr int kMost = BalanceRule::kMostBalance;

TEST(BalanceRuleTest, CoversAndApplyAtTheRangesEnds) {
  struct Case {
    int balance;
    int fee;
    bool covers;
    int after;
  };
  // Apply gives a result even where Covers says no: 100 - 101 is -1, and INT_MAX + INT_MIN is also
  // -1. Refusing the purchase is thus up to whoever asks Covers first.
  const Case cases[] = {
      {100, -100, true, 0},               // the whole balance may be spent
      {100, -101, false, -1},             // one short
      {0, 0, true, 0},
      {0, INT_MIN, false, INT_MIN},       // no wrap round to a payable sum
      {kMost, 1, true, kMost},            // a reward past the top stops there
      {kMost - 5, INT_MAX, true, kMost},
      {INT_MAX, INT_MIN, false, -1},
      {5, 20, true, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.balance << " + " << c.fee);
    EXPECT_EQ(BalanceRule::Covers(c.balance, c.fee), c.covers);
    EXPECT_EQ(BalanceRule::Apply(c.balance, c.fee), c.after);
  }
}

TEST(BalanceRuleTest, AStoredBalanceBelowZeroOrPastTheTopIsDamaged) {
  // Zero and the top itself are still good balances; the damage begins one step outside them.
  for (const int damaged : {-1, INT_MIN, kMost + 1, INT_MAX}) EXPECT_TRUE(BalanceRule::StoredIsDamaged(damaged)) << damaged;
  for (const int fine : {0, 1, kMost}) EXPECT_FALSE(BalanceRule::StoredIsDamaged(fine)) << fine;
}

TEST(BalanceRuleTest, ReadsOnlyAWholeDecimalNumber) {
  using Kind = BalanceRule::Reading::Kind;
  struct Case {
    std::string_view text;
    Kind kind;
    std::optional<int> value;
  };
  // A negative number reads as the value 0, whereas one past the top has no value at all.
  // 2147483647 still fits an int and is PastTheTop; 2147483648 does not fit and is NotANumber.
  // Spaces, a plus sign, a fraction or quotes make the whole text unreadable, with no partial
  // result such as 12 from "12a".
  const Case cases[] = {
      {"1250", Kind::Number, 1250},
      {"0", Kind::Number, 0},
      {"1073741824", Kind::Number, kMost},
      {"1073741825", Kind::PastTheTop, std::nullopt},  // more than the game pays out
      {"2147483647", Kind::PastTheTop, std::nullopt},
      {"-5", Kind::Negative, 0},
      {"-2147483648", Kind::Negative, 0},
      {"2147483648", Kind::NotANumber, std::nullopt},  // past the range
      {"", Kind::NotANumber, std::nullopt},
      {"12a", Kind::NotANumber, std::nullopt},
      {" 12", Kind::NotANumber, std::nullopt},
      {"12 ", Kind::NotANumber, std::nullopt},
      {"+12", Kind::NotANumber, std::nullopt},
      {"1.5", Kind::NotANumber, std::nullopt},
      {"\"12\"", Kind::NotANumber, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    const BalanceRule::Reading read = BalanceRule::Read(c.text);
    EXPECT_EQ(read.kind, c.kind);
    EXPECT_EQ(read.value, c.value);
  }
  // The number as it arrived stays available in `sent`, although `value` is 0 for it.
  EXPECT_EQ(BalanceRule::Read("-7").sent, -7);
}

}  // namespace
