#include "app/window/shapes/PaintCoat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace shapes {
namespace {

// A grid of samples is enough to tell a coat from a pattern, and cheap every frame.
constexpr int kSamples = 48;
// Saved pictures come back through JPEG: a coat's pixels stray a few levels.
constexpr float kSameCoat = 0.1f;
constexpr float kCoatShare = 0.6f;

}  // namespace

std::optional<engine::Color> PaintCoat(const paint::Texture& picture) {
  if (!picture.HasPixels()) return std::nullopt;
  std::vector<engine::Color> samples;
  samples.reserve(kSamples * kSamples);
  for (int j = 0; j < kSamples; ++j) {
    const int y = (j * 2 + 1) * picture.height / (kSamples * 2);
    for (int i = 0; i < kSamples; ++i) {
      const int x = (i * 2 + 1) * picture.width / (kSamples * 2);
      const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x)) * 3;
      samples.push_back({picture.pixels[at] / 255.0f, picture.pixels[at + 1] / 255.0f, picture.pixels[at + 2] / 255.0f, 1});
    }
  }
  // The most common colour, eight levels a channel, then the mean of its samples.
  std::array<int, 512> bins{};
  auto bin = [](const engine::Color& c) {
    auto level = [](float v) { return std::min(7, static_cast<int>(v * 8)); };
    return (level(c.r) * 8 + level(c.g)) * 8 + level(c.b);
  };
  for (const engine::Color& c : samples) ++bins[static_cast<std::size_t>(bin(c))];
  const int mode = static_cast<int>(std::max_element(bins.begin(), bins.end()) - bins.begin());
  engine::Color mean{0, 0, 0, 1};
  int inMode = 0;
  for (const engine::Color& c : samples) {
    if (bin(c) != mode) continue;
    mean.r += c.r;
    mean.g += c.g;
    mean.b += c.b;
    ++inMode;
  }
  mean.r /= static_cast<float>(inMode);
  mean.g /= static_cast<float>(inMode);
  mean.b /= static_cast<float>(inMode);
  // Neighbouring levels count too: a coat can sit on a level's edge.
  int near = 0;
  for (const engine::Color& c : samples) {
    const float dr = c.r - mean.r, dg = c.g - mean.g, db = c.b - mean.b;
    near += std::sqrt(dr * dr + dg * dg + db * db) <= kSameCoat;
  }
  if (static_cast<float>(near) < kCoatShare * static_cast<float>(samples.size())) return std::nullopt;
  return mean;
}

}  // namespace shapes
