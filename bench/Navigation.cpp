// Navigation mesh of a grid city: the build a scene load pays, and the path queries a route
// line makes while driving.
#include <benchmark/benchmark.h>

#include <random>
#include <string_view>

#include "content/CityBuilder.h"
#include "content/MissionCity.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// `blocks` x `blocks` buildings of 30 m with 12 m roads between them, on one ground slab.
float BuildGridCity(engine::World& world, int blocks) {
  constexpr float kBlock = 30;
  constexpr float kRoad = 12;
  const float span = blocks * (kBlock + kRoad) + kRoad;
  auto& ground = world.CreateObject("CityGround");
  ground.transform().localPosition = {span / 2, -0.5f, span / 2};
  ground.AddComponent<physics::BoxCollider>().size = {span, 1, span};
  ground.AddComponent<navigation::NavMeshSource>();
  for (int i = 0; i < blocks; ++i) {
    for (int j = 0; j < blocks; ++j) {
      auto& block = world.CreateObject("CityBlock");
      block.transform().localPosition = {kRoad + i * (kBlock + kRoad) + kBlock / 2, 5,
                                         kRoad + j * (kBlock + kRoad) + kBlock / 2};
      block.AddComponent<physics::BoxCollider>().size = {kBlock, 10, kBlock};
      block.AddComponent<navigation::NavMeshSource>();
    }
  }
  return span;
}

void BM_NavMeshBuild(benchmark::State& state) {
  testing_support::HeadlessWorld h;
  BuildGridCity(h.world(), static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(navigation::NavMesh::Build(h.world()));
}
BENCHMARK(BM_NavMeshBuild)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// The mesh of a city of the game, as its scene load builds it.
void BM_CityNavMeshBuild(benchmark::State& state, std::string_view layout) {
  testing_support::HeadlessWorld h;
  content::BuildCity(h.world(), layout);
  for (auto _ : state) benchmark::DoNotOptimize(navigation::NavMesh::Build(h.world()));
}
BENCHMARK_CAPTURE(BM_CityNavMeshBuild, ParkingCity, content::kParkingCityLayout)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CityNavMeshBuild, MissionCity, content::kMissionCityLayout)->Unit(benchmark::kMillisecond);

// Seeded pairs of road points: the corners of the blocks' surrounding roads.
void BM_NavMeshPathQuery(benchmark::State& state) {
  testing_support::HeadlessWorld h;
  const int blocks = 8;
  BuildGridCity(h.world(), blocks);
  navigation::NavMesh::Build(h.world());
  std::mt19937 random(7);
  std::uniform_int_distribution<int> road(0, blocks);
  auto point = [&] {
    const float step = 42;
    return engine::Vector3{6 + road(random) * step, 0, 6 + road(random) * step};
  };
  navigation::NavMeshPath path;
  for (auto _ : state) {
    const engine::Vector3 from = point();
    const engine::Vector3 to = point();
    benchmark::DoNotOptimize(navigation::NavMesh::CalculatePath(from, to, navigation::NavMesh::AllAreas, path));
  }
}
BENCHMARK(BM_NavMeshPathQuery)->Unit(benchmark::kMicrosecond);

void BM_NavMeshSample(benchmark::State& state) {
  testing_support::HeadlessWorld h;
  const float span = BuildGridCity(h.world(), 8);
  navigation::NavMesh::Build(h.world());
  std::mt19937 random(11);
  std::uniform_real_distribution<float> coordinate(0, span);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        navigation::NavMesh::SamplePosition({coordinate(random), 0, coordinate(random)}, 10, navigation::NavMesh::AllAreas));
  }
}
BENCHMARK(BM_NavMeshSample)->Unit(benchmark::kMicrosecond);

}  // namespace
