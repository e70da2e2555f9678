/*
 * Merges the changes of two sides over their common base: server 100, local 130 and base 110 give
 * 120, summed as long long against int overflow.
 */
#include "services/BalanceMerge.h"

#include <algorithm>
#include <climits>

#include "frame/BalanceRule.h"

BalanceMerge::Result BalanceMerge::Merge(int server, int local, int base, long long countedElsewhere) {
  const long long sum = static_cast<long long>(server) + local - base - countedElsewhere;
  Result result;
  result.raisedToZero = sum < 0;
  result.merged = static_cast<int>(std::clamp<long long>(sum, 0, BalanceRule::kMostBalance));
  result.differs = result.merged != server;
  return result;
}
