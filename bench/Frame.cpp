// One frame of a busy scene: many components with updates and timed routines.
#include <benchmark/benchmark.h>

#include <vector>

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

// Components with no per-frame hook (labels, markers, settings holders), three deep under a
// root as interface trees are: a frame should not pay for them.
class Idle : public Component {
 public:
  int woken = 0;
  void Awake() override { ++woken; }
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
  testing_support::HeadlessWorld h(42);
  const int count = static_cast<int>(state.range(0));
  GameObject& canvas = h.world().CreateObject("canvas");
  for (int i = 0; i < count; ++i) {
    GameObject& panel = h.world().CreateObject("panel", &canvas.transform());
    h.world().CreateObject("label", &panel.transform()).AddComponent<Idle>();
  }
  h.RunFrame();
  for (auto _ : state) {
    h.RunFrame();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Waiter : public Component {
 public:
  Routine Wait() { co_await WaitForSeconds(1000); }
};

// One component stops and restarts its routine while every other component has one running:
// that should cost the one component's routines, not the world's.
void BM_StopOneComponentsRoutines(benchmark::State& state) {
  testing_support::HeadlessWorld h(42);
  const int count = static_cast<int>(state.range(0));
  std::vector<Waiter*> waiters;
  for (int i = 0; i < count; ++i) {
    auto& w = h.world().CreateObject("waiter").AddComponent<Waiter>();
    w.StartCoroutine(w.Wait());
    waiters.push_back(&w);
  }
  h.RunFrame();
  size_t next = 0;
  for (auto _ : state) {
    Waiter& w = *waiters[next];
    next = (next + 1) % waiters.size();
    w.StopAllCoroutines();
    w.StartCoroutine(w.Wait());
  }
}
BENCHMARK(BM_StopOneComponentsRoutines)->Arg(1000)->Arg(10000);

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
