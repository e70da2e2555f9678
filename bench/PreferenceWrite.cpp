// Cost of durable preference writes: one committed write, and one batch of the size the
// start-up migration rewrites (28 keys), on a file store in a temporary folder.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/prefs/PreferenceStore.h"
#include "tests/platform/files/TempFolder.h"

namespace {

std::shared_ptr<prefs::PreferenceStore> FileStore(const testing_files::TempFolder& temp) {
  return prefs::PreferenceStore::Open(temp.Path() / "prefs.sqlite").store;
}

void BM_DurableSetInt(benchmark::State& state) {
  testing_files::TempFolder temp;
  auto store = FileStore(temp);
  int value = 0;
  for (auto _ : state) {
    if (store->SetInt("MONEY", ++value) != prefs::WriteStatus::Ok) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_DurableSetInt)->Unit(benchmark::kMicrosecond);

void BM_DurableSetRecordText(benchmark::State& state) {
  testing_files::TempFolder temp;
  auto store = FileStore(temp);
  // About the size of a stored vehicle collection.
  std::string text(static_cast<size_t>(state.range(0)), 'x');
  for (auto _ : state) {
    text[0] = static_cast<char>('a' + state.iterations() % 26);
    if (store->SetString("VehicleDataset", text) != prefs::WriteStatus::Ok) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DurableSetRecordText)->Arg(1 << 10)->Arg(64 << 10)->Unit(benchmark::kMicrosecond);

void BM_DurableBatchOf28(benchmark::State& state) {
  testing_files::TempFolder temp;
  auto store = FileStore(temp);
  int round = 0;
  for (auto _ : state) {
    prefs::Batch batch;
    batch.DeleteAll();
    ++round;
    for (int i = 0; i < 14; ++i) batch.SetInt("Number" + std::to_string(i), round + i);
    for (int i = 0; i < 14; ++i) batch.SetString("Text" + std::to_string(i), std::to_string(round * i));
    if (store->Commit(batch) != prefs::WriteStatus::Ok) state.SkipWithError("batch failed");
  }
}
BENCHMARK(BM_DurableBatchOf28)->Unit(benchmark::kMicrosecond);

void BM_GetString(benchmark::State& state) {
  auto store = prefs::PreferenceStore::OpenMemory();
  (void)store->SetString("SoundIndex", "1");
  for (auto _ : state) benchmark::DoNotOptimize(store->GetString("SoundIndex"));
}
BENCHMARK(BM_GetString);

}  // namespace
