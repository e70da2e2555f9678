#include "app/window/shapes/PaintCoat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace shapes {
namespace {

// A grid of samples is enough to tell a coat from a pattern, and cheap every frame.
constexpr int kSamples = 48;
constexpr int kSampleCount = kSamples * kSamples;
// Saved pictures come back through JPEG: a coat's pixels stray a few levels.
constexpr float kSameCoat = 0.1f;
constexpr float kCoatShare = 0.6f;

// Sample `i` of the grid, read straight from the picture.
engine::Color SampleAt(const paint::Texture& picture, int i) {
  const int x = (i % kSamples * 2 + 1) * picture.width / (kSamples * 2);
  const int y = (i / kSamples * 2 + 1) * picture.height / (kSamples * 2);
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x)) * 3;
  return {picture.pixels[at] / 255.0f, picture.pixels[at + 1] / 255.0f, picture.pixels[at + 2] / 255.0f, 1};
}

// Eight levels a channel.
std::size_t BinOf(const engine::Color& c) {
  auto level = [](float v) { return static_cast<std::size_t>(std::min(7, static_cast<int>(v * 8))); };
  return (level(c.r) * 8 + level(c.g)) * 8 + level(c.b);
}

}  // namespace

std::optional<engine::Color> PaintCoat(const paint::Texture& picture) {
  if (!picture.HasPixels()) return std::nullopt;
  // The most common colour, then the mean of its samples.
  std::array<int, 512> bins{};
  for (int i = 0; i < kSampleCount; ++i) ++bins[BinOf(SampleAt(picture, i))];
  const auto mode = static_cast<std::size_t>(std::max_element(bins.begin(), bins.end()) - bins.begin());
  engine::Color mean{0, 0, 0, 1};
  for (int i = 0; i < kSampleCount; ++i) {
    const engine::Color c = SampleAt(picture, i);
    if (BinOf(c) != mode) continue;
    mean.r += c.r;
    mean.g += c.g;
    mean.b += c.b;
  }
  const auto inMode = static_cast<float>(bins[mode]);
  mean.r /= inMode;
  mean.g /= inMode;
  mean.b /= inMode;
  // Neighbouring levels count too: a coat can sit on a level's edge.
  int near = 0;
  for (int i = 0; i < kSampleCount; ++i) {
    const engine::Color c = SampleAt(picture, i);
    const float dr = c.r - mean.r, dg = c.g - mean.g, db = c.b - mean.b;
    near += std::sqrt(dr * dr + dg * dg + db * db) <= kSameCoat;
  }
  if (static_cast<float>(near) < kCoatShare * static_cast<float>(kSampleCount)) return std::nullopt;
  return mean;
}

}  // namespace shapes
