// Cost of durable preference writes: one committed write, one batch of the size the
// start-up migration rewrites (28 keys), and a frame's writes committed one by one against
// the same writes gathered and committed once at the end of the frame, on a file store in a
// temporary folder.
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

// A frame of an action such as a purchase: money, collection text, badges and a few flags.
void FrameWrites(prefs::PreferenceStore& store, int writes, int round) {
  for (int i = 0; i < writes; ++i) {
    if (store.SetInt("Key" + std::to_string(i), round + i) != prefs::WriteStatus::Ok) return;
  }
}

void BM_FrameWritesEachCommitted(benchmark::State& state) {
  testing_files::TempFolder temp;
  auto store = FileStore(temp);
  const long long before = store->Commits();
  int round = 0;
  for (auto _ : state) FrameWrites(*store, static_cast<int>(state.range(0)), ++round);
  state.counters["commits_per_frame"] =
      static_cast<double>(store->Commits() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWritesEachCommitted)->Arg(1)->Arg(4)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_FrameWritesOneCommit(benchmark::State& state) {
  testing_files::TempFolder temp;
  auto store = FileStore(temp);
  store->DeferCommits(true);
  const long long before = store->Commits();
  int round = 0;
  for (auto _ : state) {
    FrameWrites(*store, static_cast<int>(state.range(0)), ++round);
    if (store->Flush() != prefs::WriteStatus::Ok) state.SkipWithError("flush failed");
  }
  state.counters["commits_per_frame"] =
      static_cast<double>(store->Commits() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWritesOneCommit)->Arg(1)->Arg(4)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_GetString(benchmark::State& state) {
  auto store = prefs::PreferenceStore::OpenMemory();
  (void)store->SetString("SoundIndex", "1");
  for (auto _ : state) benchmark::DoNotOptimize(store->GetString("SoundIndex"));
}
BENCHMARK(BM_GetString);

}  // namespace
