// Cost of storing the whole 58-car collection: writing its JSON, the durable preference
// write, reading it back, and all three as the collection manager does them on every save.
// The JSON library's own parse and dump of the same text sit beside our write and read.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

#include "frame/VehicleCatalogue.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleDatasetText.h"
#include "platform/engine/Asset.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/platform/files/TempFolder.h"
#include "services/PlayfabManager.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// The catalogue with every car customized, as a player's collection grows to look.
VehicleDataset Collection() {
  VehicleDataset set = content::BuiltInVehicleCatalogue().saveVehicleDataset;
  set.VehicleDatasetName = "SortedVehicles";
  set.VehicleDatasetVersion = 120;
  for (VehicleData& car : set.VehicleData) {
    Modification& m = car.modification;
    m.BuyedColorList = {"FreeColorRedPaint", "GoldColor13Paint", "GoldColor27Paint"};
    m.BuyedSpoilerList = {"Spoiler_3", "Spoiler_12"};
    m.BuyedRoofList = {"Roof_6_Double"};
    m.BuyedNeonList = {"Neon_2", "Neon_7"};
    m.BuyedWheelList.push_back("Wheel_SCHWARZPFEIL");
    m.CurrentSpoilerName = "Spoiler_12";
    m.CurrentNeonName = "Neon_7";
  }
  return set;
}

std::shared_ptr<prefs::PreferenceStore> FileStore(const testing_files::TempFolder& temp) {
  return prefs::PreferenceStore::Open(temp.Path() / "prefs.sqlite").store;
}

void BM_CollectionJsonWrite(benchmark::State& state) {
  const VehicleDataset set = Collection();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = json::Write(set);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CollectionJsonWrite)->Unit(benchmark::kMicrosecond);

void BM_CollectionLibraryDump(benchmark::State& state) {
  const nlohmann::json parsed = nlohmann::json::parse(json::Write(Collection()));
  for (auto _ : state) {
    std::string text = parsed.dump();
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_CollectionLibraryDump)->Unit(benchmark::kMicrosecond);

void BM_CollectionLibraryParse(benchmark::State& state) {
  const std::string text = json::Write(Collection());
  for (auto _ : state) {
    nlohmann::json parsed = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(parsed);
  }
}
BENCHMARK(BM_CollectionLibraryParse)->Unit(benchmark::kMicrosecond);

void BM_CollectionDurableStore(benchmark::State& state) {
  testing_files::TempFolder temp;
  auto store = FileStore(temp);
  std::string text = json::Write(Collection());
  for (auto _ : state) {
    text[text.size() - 2] = static_cast<char>('0' + state.iterations() % 10);  // a changed text each time
    if (store->SetString("VehicleDataset", text) != prefs::WriteStatus::Ok) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CollectionDurableStore)->Unit(benchmark::kMicrosecond);

void BM_CollectionReparse(benchmark::State& state) {
  const std::string text = json::Write(Collection());
  for (auto _ : state) {
    VehicleDatasetText read = VehicleDatasetText::Read(text);
    if (!read.Clean()) state.SkipWithError("collection did not read back");
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_CollectionReparse)->Unit(benchmark::kMicrosecond);

// One save as the customization screens trigger it: version step, JSON, upload hand-over,
// the fresh read that replaces the records and the commit the save causes at the frame end.
void BM_SaveVehicleDataset(benchmark::State& state) {
  testing_support::HeadlessWorld h;
  testing_files::TempFolder temp;
  auto store = FileStore(temp);
  prefs::PlayerPrefs::Use(store);
  store->DeferCommits(true);
  if (store->SetString("VehicleDataset", json::Write(Collection())) != prefs::WriteStatus::Ok) {
    state.SkipWithError("seed write failed");
    return;
  }
  // Logged in, so each upload is handed over at once instead of piling up waiting.
  auto& playfab = h.world().CreateObject("PlayfabManager").AddComponent<PlayfabManager>();
  playfab.OnLoginSuccess("BENCH");
  auto prefab = engine::MakePrefab("VehicleDatasetManager",
                                   [](engine::GameObject& root) { root.AddComponent<VehicleDatasetManager>(); });
  auto* manager = h.world().Instantiate(prefab)->GetComponent<VehicleDatasetManager>();
  for (auto _ : state) {
    manager->SaveVehicleDataset(true);
    if (store->Flush() != prefs::WriteStatus::Ok) state.SkipWithError("commit failed");
    state.PauseTiming();
    playfab.sentUserData.clear();
    h.RunFrame();
    state.ResumeTiming();
  }
  prefs::PlayerPrefs::Use(nullptr);
}
BENCHMARK(BM_SaveVehicleDataset)->Unit(benchmark::kMicrosecond);

}  // namespace
