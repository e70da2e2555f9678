// One frame of a busy scene: many components with updates and timed routines.
#include <benchmark/benchmark.h>

#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

class Spinner : public Component {
 public:
  float angle = 0;
  int ticks = 0;
  void Update() override { angle += Time::deltaTime() * 90.0f; }
  void FixedUpdate() override { ++ticks; }
  Routine Pulse(double period) {
    for (;;) {
      co_await WaitForSeconds(period);
      ++ticks;
    }
  }
};

void BM_FrameWithComponentsAndRoutines(benchmark::State& state) {
  testing_support::HeadlessWorld h(42);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    GameObject& parent = h.world().CreateObject("car");
    GameObject& child = h.world().CreateObject("wheel", &parent.transform());
    auto& s = child.AddComponent<Spinner>();
    s.StartCoroutine(s.Pulse(Random::Range(0.1f, 2.0f)));
    parent.AddComponent<Spinner>();
  }
  h.RunFrame();
  for (auto _ : state) {
    h.RunFrame();
  }
  state.SetItemsProcessed(state.iterations() * count * 2);
}
BENCHMARK(BM_FrameWithComponentsAndRoutines)->Arg(100)->Arg(1000)->Arg(5000);

void BM_InstantiateAndDestroy(benchmark::State& state) {
  testing_support::HeadlessWorld h(42);
  auto prefab = MakePrefab("Cone", [](GameObject& root) {
    root.AddComponent<Spinner>();
  });
  for (auto _ : state) {
    GameObject* o = h.world().Instantiate(prefab);
    h.world().Destroy(o);
    h.RunFrame();
  }
}
BENCHMARK(BM_InstantiateAndDestroy);

}  // namespace
