// What telling a changed paint layer from the uploaded one costs each frame: the renderer
// fingerprints every drawn picture's pixels, a car's 1024 x 1024 paint layer among them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/render/PixelHash.h"

static void PaintLayerHash(benchmark::State& state) {
  const auto side = static_cast<std::size_t>(state.range(0));
  std::vector<std::uint8_t> pixels(side * side * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 31 + (i >> 7));
  for (auto _ : state) benchmark::DoNotOptimize(render::PixelHash(pixels.data(), pixels.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pixels.size()));
}
BENCHMARK(PaintLayerHash)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);
