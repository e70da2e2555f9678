#pragma once
#include <cstdint>
#include <random>

namespace engine {

// Seeded random numbers with the ranges the game relies on.
class RandomSource {
 public:
  explicit RandomSource(std::uint32_t seed = 12345) : gen_(seed) {}
  void InitState(std::uint32_t seed) { gen_.seed(seed); }
  // Both ends included.
  float Range(float min, float max);
  // Lower end included, upper excluded; min when the range is empty.
  int Range(int min, int max);
  // 0 to 1, both included.
  float Value();

 private:
  std::mt19937 gen_;
};

// The current world's random source.
namespace Random {
float Range(float min, float max);
int Range(int min, int max);
void InitState(std::uint32_t seed);
}  // namespace Random

}  // namespace engine
