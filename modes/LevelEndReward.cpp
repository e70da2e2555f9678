/*
 * Works out level and season payouts as pure arithmetic, with no stored state. Win and Loss share
 * Of and differ only in the completion part, twice the level money or twice the fail money; Of
 * adds the crash part and the total.
 */
#include "modes/LevelEndReward.h"

#include <algorithm>
#include <climits>

namespace {

// Sums and products are taken in 64 bits: a reward past the range stops at its end instead of
// wrapping round to a fee.
int Clamped(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

LevelEndReward Of(long long complete, int failMoney, int crashCount, int crashCountMax) {
  LevelEndReward reward;
  reward.complete = Clamped(complete);
  // With fail money 100 and a maximum of 3, one crash gives 200; crashes beyond the maximum make
  // this part negative.
  reward.crash = Clamped(static_cast<long long>(failMoney) * (static_cast<long long>(crashCountMax) - crashCount));
  reward.total = Clamped(static_cast<long long>(reward.complete) + reward.crash);
  return reward;
}

}  // namespace

LevelEndReward LevelEndReward::Win(int levelMoney, int failMoney, int crashCount, int crashCountMax) {
  return Of(2LL * levelMoney, failMoney, crashCount, crashCountMax);
}

LevelEndReward LevelEndReward::Loss(int failMoney, int crashCount, int crashCountMax) {
  return Of(2LL * failMoney, failMoney, crashCount, crashCountMax);
}

int LevelEndReward::VideoExtra(int total, int multiple) {
  // Only the part above the total: 300 at multiple 3 gives 600.
  return Clamped(static_cast<long long>(total) * (static_cast<long long>(multiple) - 1));
}

int LevelEndReward::LevelMoney(int start, int perLevel, int most, int levelIndex) {
  const long long sum = static_cast<long long>(start) + static_cast<long long>(levelIndex) * perLevel;
  return Clamped(std::min<long long>(sum, most));
}

int LevelEndReward::SeasonReward(int start, int perSeason, int seasonIndex) {
  return Clamped(static_cast<long long>(start) + static_cast<long long>(seasonIndex) * perSeason);
}

// True just when the index reaches a multiple of the season length: with 5 levels, index 5 gives 1
// > 0, while index 6 gives 1 > 1 and fails.
bool LevelEndReward::SeasonCompleted(int levelIndex, int levelsPerSeason) {
  if (levelsPerSeason <= 0 || levelIndex <= 0) return false;
  return levelIndex / levelsPerSeason > (levelIndex - 1) / levelsPerSeason;
}
