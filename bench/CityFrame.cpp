// One second of game time in the parking city: the player's car driving circles in the
// central lot, the city's traffic with its pool set to ten cars, pedestrians on the pavements.
// Beside it the same seconds as raw Bullet steps of the same bodies, and the ratio of the two.
// The raw steps move what the game moved: each kinematic object (traffic cars, pedestrians,
// triggers riding on a car) is put where the game put it in that step, the cars' raycast
// vehicles push as in the game, then Bullet steps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "content/CareerModeTemplates.h"
#include "content/CityBuilder.h"
#include "content/GameContent.h"
#include "content/TrafficTemplates.h"
#include "content/VehicleCatalogue.h"
#include "modes/EnvironmentalController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/HeadlessWorld.h"

#include <btBulletDynamicsCommon.h>

namespace {

constexpr double kStep = 0.02;
constexpr int kStepsPerSecond = 50;
constexpr int kTrafficCars = 10;

// The kinematic objects' poses, as the game set them, for each step of one second.
struct Motion {
  using Poses = std::vector<std::pair<btCollisionObject*, btTransform>>;
  Poses start;               // before the second's first step
  std::vector<Poses> steps;  // as each step found them

  static void Take(btDiscreteDynamicsWorld& dynamics, Poses& into) {
    into.clear();
    const btCollisionObjectArray& objects = dynamics.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      if (objects[i]->isKinematicObject()) into.emplace_back(objects[i], objects[i]->getWorldTransform());
    }
  }
  // Only what is still in the world: a car the pool let go since may be gone.
  void KeepLive(btDiscreteDynamicsWorld& dynamics) {
    std::unordered_set<const btCollisionObject*> live;
    const btCollisionObjectArray& objects = dynamics.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) live.insert(objects[i]);
    const auto gone = [&](const auto& pose) { return !live.contains(pose.first); };
    std::erase_if(start, gone);
    for (Poses& step : steps) std::erase_if(step, gone);
  }
};

struct Scene {
  testing_support::HeadlessWorld h{7};
  vehicle::VehicleController* car = nullptr;
  EnvironmentalController* traffic = nullptr;
  Motion motion;
  bool recording = false;

  // Traffic cars switched on: placed and driving.
  int TrafficOn() const {
    int on = 0;
    if (traffic) {
      for (const auto& c : traffic->prefabLists) on += c && c->activeSelf();
    }
    return on;
  }

  physics::PhysicsScene& physicsScene() { return *physics::PhysicsScene::Find(h.world()); }
  btDiscreteDynamicsWorld& dynamics() { return physicsScene().dynamics(); }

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

    traffic = content::AddCityTraffic(h.world(), *city).GetComponent<EnvironmentalController>();
    traffic->prefabCount = kTrafficCars;
    // Settle everything in (the pool loaded and placed), so the measured seconds are the steady ones.
    for (int i = 0; i < 3 * kStepsPerSecond; ++i) h.RunFrame(kStep);
    // Runs after each step, when the kinematic objects still stand where the game put them.
    physicsScene().AddStepListener([this](float) {
      if (recording) Motion::Take(dynamics(), motion.steps.emplace_back());
    });
    RecordedGameSecond();
  }

  void GameSecond() {
    for (int i = 0; i < kStepsPerSecond; ++i) h.RunFrame(kStep);
  }
  void RecordedGameSecond() {
    motion.steps.clear();
    motion.steps.reserve(kStepsPerSecond);
    Motion::Take(dynamics(), motion.start);
    recording = true;
    GameSecond();
    recording = false;
    motion.KeepLive(dynamics());
  }
  // The last recorded second again, stepped by Bullet alone: no sync, no events, no components.
  void RawSecond() {
    btDiscreteDynamicsWorld& world = dynamics();
    const std::vector<btActionInterface*>& pushes = physicsScene().preStepActions();
    const auto dt = static_cast<btScalar>(kStep);
    for (auto& [object, pose] : motion.start) object->setInterpolationWorldTransform(pose);
    for (const Motion::Poses& step : motion.steps) {
      for (auto& [object, pose] : step) {
        object->setWorldTransform(pose);
        // A kinematic body takes its speed from the last pose to this one; other objects jump.
        if (!btRigidBody::upcast(object)) object->setInterpolationWorldTransform(pose);
      }
      for (btActionInterface* push : pushes) push->updateAction(&world, dt);
      world.stepSimulation(dt, 0, dt);
    }
  }
};

void BM_CityGameSecond(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.GameSecond();
  state.SetItemsProcessed(state.iterations() * kStepsPerSecond);  // frames
  state.counters["speed_kmh"] = scene.car ? scene.car->speed : -1;
  state.counters["traffic_on"] = scene.TrafficOn();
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
    scene.RecordedGameSecond();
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
