#pragma once
#include <optional>
#include <string_view>

// What a balance may become: values in, values out. The holder of the balances stores, shows,
// logs and uploads what this decides.
class BalanceRule {
 public:
  // Far above anything the game pays out in a lifetime of play: a balance past it can only
  // come from a damaged store or a planted value, and a change stops there.
  static constexpr int kMostBalance = 1 << 30;

  // Whether a balance pays a change (a fee is negative, a reward positive). Taken in 64 bits,
  // so a huge fee cannot wrap round to a payable one.
  static bool Covers(int balance, int fee);
  // The balance after a change; a total past the top stops there instead of wrapping round.
  static int Apply(int balance, int fee);
  // A stored balance below 0 or above the top cannot be right: it reads as damaged.
  static bool StoredIsDamaged(int stored) { return stored < 0 || stored > kMostBalance; }

  // A balance text (from the backend, or a value waiting for it): a decimal integer and
  // nothing else.
  struct Reading {
    enum class Kind { Number, NotANumber, Negative, PastTheTop };
    Kind kind = Kind::NotANumber;
    // The number as sent (also when negative or past the top); nullopt when it is none.
    std::optional<int> sent;
    // What the balance becomes: nullopt leaves it as it is, a negative number reads as 0.
    std::optional<int> value;
  };
  static Reading Read(std::string_view text);
};
