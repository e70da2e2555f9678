#include "app/window/MusicTune.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace app {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Semitones of the major scale.
constexpr std::array<int, 7> kScale = {0, 2, 4, 5, 7, 9, 11};
// Four chords each, by the scale degree of their root.
constexpr std::array<std::array<int, 4>, 6> kProgressions = {{
    {0, 4, 5, 3},
    {5, 3, 0, 4},
    {0, 5, 3, 4},
    {0, 3, 4, 3},
    {1, 4, 0, 5},
    {0, 2, 3, 4},
}};
constexpr std::array<std::array<int, 8>, 4> kPatterns = {{
    {0, 1, 2, 3, 2, 1, 0, 1},
    {0, 2, 1, 3, 0, 2, 1, 2},
    {0, 1, 2, 1, 3, 2, 1, 2},
    {3, 2, 1, 0, 1, 2, 3, 2},
}};

// FNV-1a: the same number for the same path on every machine.
std::uint32_t HashOf(std::string_view path) {
  std::uint32_t h = 2166136261u;
  for (char c : path) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

std::uint32_t Next(std::uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

double Semitones(double hz, int semitones) { return hz * std::exp2(semitones / 12.0); }

// Rises in `rise` seconds, falls in `fall` seconds before `length`; 0 outside.
double Edges(double at, double length, double rise, double fall) {
  return std::clamp(std::min(at / rise, (length - at) / fall), 0.0, 1.0);
}

}  // namespace

MusicTune::MusicTune(std::string_view path) {
  std::uint32_t s = HashOf(path) | 1u;
  for (int i = 0; i < 4; ++i) Next(s);  // spreads paths that differ in one letter
  beat_ = 60.0 / (100 + Next(s) % 21);
  // A key from E3 to B3, so the chords sit low under the game's sounds.
  const double key = Semitones(196.0, static_cast<int>(Next(s) % 8) - 3);
  const auto& progression = kProgressions[Next(s) % kProgressions.size()];
  const auto& pattern = kPatterns[Next(s) % kPatterns.size()];
  std::copy(pattern.begin(), pattern.end(), steps_.begin());
  for (std::size_t b = 0; b < bars_.size(); ++b) {
    const int degree = progression[b];
    std::array<int, 3> semis{};
    for (int i = 0; i < 3; ++i) {
      // Every tone folded into the key's octave keeps the chords close to one another.
      semis[static_cast<std::size_t>(i)] = kScale[static_cast<std::size_t>((degree + 2 * i) % 7)];
    }
    std::sort(semis.begin(), semis.end());
    for (std::size_t i = 0; i < 3; ++i) bars_[b].tones[i] = Semitones(key, semis[i]);
    bars_[b].bass = Semitones(key, kScale[static_cast<std::size_t>(degree)]) / 2;
  }
}

float MusicTune::At(double t) const {
  if (t < 0) return 0;
  const double bar = kSteps / 2 * beat_;
  const auto barIndex = static_cast<std::size_t>(t / bar);
  const Bar& now = bars_[barIndex % bars_.size()];
  const double inBar = t - static_cast<double>(barIndex) * bar;

  // The chord held through the bar, coming in and going out softly.
  double pad = 0;
  for (double hz : now.tones) pad += std::sin(kTwoPi * hz * t);
  pad *= Edges(inBar, bar, 0.25, 0.25) / 3;

  // An eighth-note arpeggio an octave above, each note plucked and dying away.
  const double eighth = beat_ / 2;
  const int step = std::min(kSteps - 1, static_cast<int>(inBar / eighth));
  const double inStep = inBar - step * eighth;
  const int tone = steps_[static_cast<std::size_t>(step)];
  const double hz = tone < 3 ? 2 * now.tones[static_cast<std::size_t>(tone)] : 4 * now.tones[0];
  const double x = kTwoPi * hz * t;
  // The first two harmonics of a triangle wave: soft, but not as plain as a sine.
  const double arp = Edges(inStep, eighth, 0.005, 0.005) * std::exp(-5 * inStep / eighth) *
                     (std::sin(x) - std::sin(3 * x) / 9);

  // The chord's root on every half bar.
  const double half = 2 * beat_;
  const double inHalf = std::fmod(inBar, half);
  const double y = kTwoPi * now.bass * t;
  const double bass = Edges(inHalf, half, 0.01, 0.02) * std::exp(-2.5 * inHalf / half) *
                      (std::sin(y) + 0.25 * std::sin(2 * y));

  return static_cast<float>(0.28 * pad + 0.4 * arp + 0.26 * bass);
}

}  // namespace app
