/*
 * Does the balance arithmetic and reads balance texts, touching no stored state.
 */
#include "frame/BalanceRule.h"

#include <algorithm>
#include <charconv>
#include <climits>

bool BalanceRule::Covers(int balance, int fee) { return static_cast<long long>(balance) + fee >= 0; }

int BalanceRule::Apply(int balance, int fee) {
  // Only the top is capped at kMostBalance: 10 with a fee of -25 gives -15, so ask Covers first.
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(balance) + fee, INT_MIN, kMostBalance));
}

BalanceRule::Reading BalanceRule::Read(std::string_view text) {
  int number = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, number);
  // A partly numeric text such as "12a" stops short of end.
  if (text.empty() || ec != std::errc() || ptr != end) return {};
  if (number < 0) return {Reading::Kind::Negative, number, 0};
  if (number > kMostBalance) return {Reading::Kind::PastTheTop, number, std::nullopt};
  return {Reading::Kind::Number, number, number};
}
