// Parsing a large hostile object (80,000 distinct keys, about 1.2 MB) as text from outside
// is parsed, beside the JSON library's own parse of the same text, and reading a record
// out of it (the lookups a record read does).
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

#include "platform/json/Json.h"

namespace {

std::string HostileObject(int keys) {
  std::string text = "{";
  for (int i = 0; i < keys; ++i) {
    if (i) text += ',';
    text += "\"k";
    text += std::to_string(i);
    text += "\":";
    text += std::to_string(i);
  }
  text += '}';
  return text;
}

struct Probe {
  int k1 = 0;
  std::string name;
  template <class V>
  void Fields(V& v) {
    v("k1", k1);
    v("name", name);
  }
};

constexpr int kKeys = 80000;

void BM_HostileObjectLibraryParse(benchmark::State& state) {
  const std::string text = HostileObject(kKeys);
  for (auto _ : state) {
    nlohmann::json parsed = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(parsed);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_HostileObjectLibraryParse)->Unit(benchmark::kMillisecond);

void BM_HostileObjectParse(benchmark::State& state) {
  const std::string text = HostileObject(kKeys);
  for (auto _ : state) {
    auto parsed = json::Parse(text);
    benchmark::DoNotOptimize(parsed);
  }
}
BENCHMARK(BM_HostileObjectParse)->Unit(benchmark::kMillisecond);

void BM_HostileObjectRecordRead(benchmark::State& state) {
  const std::string text = HostileObject(kKeys);
  for (auto _ : state) {
    Probe probe;
    json::ReadResult r = json::Read(text, probe);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_HostileObjectRecordRead)->Unit(benchmark::kMillisecond);

}  // namespace
