// One second of game time in the parking city: the player's car driving circles in the
// central lot, ten traffic cars moved kinematically along the waypoint paths, pedestrians on
// the pavements. Beside it the same seconds as raw Bullet steps of the same bodies, and the
// ratio of the two.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "content/CareerModeTemplates.h"
#include "content/CityBuilder.h"
#include "content/GameContent.h"
#include "content/VehicleCatalogue.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/HeadlessWorld.h"

#include <btBulletDynamicsCommon.h>

namespace {

constexpr double kStep = 0.02;
constexpr int kStepsPerSecond = 50;
constexpr int kTrafficCars = 10;

// A traffic car's stand-in for the benchmark: drives its path's waypoints in a loop.
class KinematicMover : public engine::Component {
 public:
  std::vector<engine::Vector3> points;
  size_t next = 0;
  float speed = 8;

  void FixedUpdate() override {
    if (points.empty()) return;
    engine::Transform& t = transform();
    const engine::Vector3 to = points[next] - t.position();
    const float left = to.Magnitude();
    const float stride = speed * static_cast<float>(kStep);
    if (left <= stride) {
      t.localPosition = points[next];
      next = (next + 1) % points.size();
      return;
    }
    t.localPosition = t.position() + to * (stride / left);
    t.localRotation = engine::Quaternion::Euler(0, std::atan2(to.x, to.z) * 57.29578f, 0);
  }
};

struct Scene {
  testing_support::HeadlessWorld h{7};
  vehicle::VehicleController* car = nullptr;

  Scene() {
    content::RegisterAll(h.world());
    auto city = content::BuildParkingCity(h.world());
    if (!city) return;
    const std::string name = content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData.front().VehicleResourcesName;
    // The drift start: the middle of the central lot, room for the car's circles.
    const auto drift = content::DefaultParkSystem().gameModeCategory[1].modeRule.saveLevelDatas.front();
    engine::GameObject* player = h.world().Instantiate(
        h.world().resources().LoadTemplate("Vehicles/" + name), drift.StartPosition,
        engine::Quaternion::Euler(drift.StartRotation.x, drift.StartRotation.y, drift.StartRotation.z));
    car = player->GetComponent<vehicle::VehicleController>();
    car->canControl = true;
    car->StartEngine();
    car->gasInput = 0.35f;
    car->steerInput = 0.7f;

    // The pool of ten, spread over the paths' waypoints.
    std::vector<std::vector<engine::Vector3>> paths;
    for (const engine::Transform* path : city->trafficPaths->transform().Children()) {
      std::vector<engine::Vector3> points;
      for (const engine::Transform* w : path->Children()) points.push_back(w->position());
      paths.push_back(points);
    }
    engine::GameObject& pool = h.world().CreateObject("TrafficCars");
    for (int i = 0; i < kTrafficCars; ++i) {
      const auto& points = paths[static_cast<size_t>(i) % paths.size()];
      engine::GameObject& traffic = h.world().CreateObject("TrafficCar", &pool.transform());
      const size_t start = static_cast<size_t>(i / static_cast<int>(paths.size())) % points.size();
      traffic.transform().localPosition = points[start];
      auto& body = traffic.AddComponent<physics::Rigidbody>();
      body.isKinematic = true;
      body.mass = 1000;
      auto& mover = traffic.AddComponent<KinematicMover>();
      mover.points = points;
      mover.next = (start + 1) % points.size();
      auto& shell = h.world().CreateObject("Body", &traffic.transform()).AddComponent<physics::BoxCollider>();
      shell.size = {1.8f, 1.4f, 4.2f};
      shell.center = {0, 0.8f, 0};
      auto& sensor = h.world().CreateObject("TrafficCarTrigger", &traffic.transform()).AddComponent<physics::BoxCollider>();
      sensor.size = {2, 1.4f, 4};
      sensor.center = {0, 0.8f, 4};
      sensor.isTrigger = true;
    }
    // Settle everything in, so the measured seconds are the steady ones.
    for (int i = 0; i < kStepsPerSecond; ++i) h.RunFrame(kStep);
  }

  void GameSecond() {
    for (int i = 0; i < kStepsPerSecond; ++i) h.RunFrame(kStep);
  }
  // The same bodies stepped by Bullet alone: no sync, no events, no components.
  void RawSecond() {
    btDiscreteDynamicsWorld& dynamics = physics::PhysicsScene::Find(h.world())->dynamics();
    for (int i = 0; i < kStepsPerSecond; ++i) dynamics.stepSimulation(static_cast<btScalar>(kStep), 0);
  }
};

void BM_CityGameSecond(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.GameSecond();
  state.SetItemsProcessed(state.iterations() * kStepsPerSecond);  // frames
  state.counters["speed_kmh"] = scene.car ? scene.car->speed : -1;
}
BENCHMARK(BM_CityGameSecond)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CityRawBulletSecond(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.RawSecond();
  state.SetItemsProcessed(state.iterations() * kStepsPerSecond);  // steps
}
BENCHMARK(BM_CityRawBulletSecond)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Both on the same scene, alternating, so the ratio compares like with like.
void BM_CityGameOverRawBullet(benchmark::State& state) {
  Scene scene;
  using Clock = std::chrono::steady_clock;
  double game = 0, raw = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    scene.GameSecond();
    const auto t1 = Clock::now();
    scene.RawSecond();
    const auto t2 = Clock::now();
    game += std::chrono::duration<double, std::milli>(t1 - t0).count();
    raw += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations()) * kStepsPerSecond;
  state.counters["game_frame_ms"] = game / n;
  state.counters["raw_step_ms"] = raw / n;
  state.counters["ratio"] = raw > 0 ? game / raw : 0;
}
BENCHMARK(BM_CityGameOverRawBullet)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
