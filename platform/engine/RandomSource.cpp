/*
 * Draws floats and ints from one Mersenne Twister, so the seed and the order of calls together fix
 * the results. An empty int range returns without taking a draw.
 */
#include "platform/engine/RandomSource.h"

#include <algorithm>

namespace engine {

float RandomSource::Value() {
  return static_cast<float>(static_cast<double>(gen_() - std::mt19937::min()) /
                            static_cast<double>(std::mt19937::max() - std::mt19937::min()));
}

float RandomSource::Range(float min, float max) {
  const float v = min + (max - min) * Value();
  // Float rounding can carry the sum just past an end.
  return min <= max ? std::clamp(v, min, max) : std::clamp(v, max, min);
}

int RandomSource::Range(int min, int max) {
  if (max <= min) return min;
  // Needs 64 bits, as the full int range gives a span of 4294967295.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  const std::uint64_t range = std::uint64_t(std::mt19937::max()) + 1;
  // For a span of 10 the limit is 4294967290; the 6 draws from there up would favour remainders 0
  // to 5.
  const std::uint64_t limit = range - range % span;
  std::uint64_t draw = 0;
  do {
    draw = gen_();
  } while (draw >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

}  // namespace engine
