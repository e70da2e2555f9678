// One second of game time in the parking city: the player's car driving circles in the
// central lot, the city's traffic with its pool set to ten cars, pedestrians on the pavements.
// Beside it the same seconds as raw Bullet steps of the same bodies, and the ratio of the two.
// The raw steps move what the game moved: each kinematic object (traffic cars, pedestrians,
// triggers riding on a car) is put where the game put it in that step, the cars' raycast
// vehicles push as in the game, then Bullet steps.
//
// Then the whole game as the program runs it, at its own 60 frames a second with the terminal
// front end reading the interface after each frame: a second idling in the main menu, and a
// second driving in the first career level beside the raw Bullet second of that same level.
// Their times are processor time of the whole process per game second.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <sstream>
#include <string>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/Command.h"
#include "app/ScreenSource.h"
#include "app/TerminalFrontEnd.h"
#include "content/CareerModeTemplates.h"
#include "content/CityBuilder.h"
#include "content/GameContent.h"
#include "content/TrafficTemplates.h"
#include "frame/VehicleCatalogue.h"
#include "modes/EnvironmentalController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/GameFixture.h"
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
  // The recorded steps again, by Bullet alone: no sync, no events, no components.
  void Replay(physics::PhysicsScene& scene) const {
    btDiscreteDynamicsWorld& world = scene.dynamics();
    const std::vector<btActionInterface*>& pushes = scene.preStepActions();
    const auto dt = static_cast<btScalar>(kStep);
    for (auto& [object, pose] : start) object->setInterpolationWorldTransform(pose);
    for (const Poses& step : steps) {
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
  // The last recorded second again, stepped by Bullet alone.
  void RawSecond() { motion.Replay(physicsScene()); }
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

// The whole game as the program runs it: frames of a sixtieth of a second, the terminal front
// end reading the interface after each (its printing goes nowhere).
struct WholeGame {
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr int kFramesPerSecond = 60;

  testing_support::GameFixture game;
  std::ostringstream out;
  app::TerminalFrontEnd ui{out, app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays};
  vehicle::VehicleController* car = nullptr;
  Motion motion;
  bool recording = false;

  WholeGame() {
    ui.SetBusySource(app::ScreensSwitching);
    ui.SetProgressSource(app::LoadingProgress);
    menu_start::StartAccepted(game);
    Frames(kFramesPerSecond);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The car drives circles: the pedal is held by the front end, the turn is given before
      // each frame's steps (the steering buttons are all or nothing).
      if (car) car->steerInput = 0.7f;
      game.harness().RunFrame(kFrame);
      ui.AfterFrame();
      if (out.tellp() > (1 << 20)) out.str({});
    }
  }
  void Command(const std::string& line, double seconds) {
    ui.Apply(app::ParseCommand(line));
    Frames(static_cast<int>(seconds * kFramesPerSecond));
  }
  std::string ScreenName() const { return menu_start::Screen() ? menu_start::Screen()->name : ""; }

  // From the menu to the first career level, the engine on and in first gear.
  bool Drive() {
    Command("press CareerButton", 2);
    Command("press ModeCareer", 2);
    Command("press PlayButton", 0);
    // The level loads: until its driving screen is up and settled.
    for (int i = 0; i < 60 * kFramesPerSecond && !(ScreenName() == "GamePlay(Clone)" && ui.Settled()); ++i) Frames(1);
    Frames(2 * kFramesPerSecond);
    Command("press SafetyBeltButton", 0.2);
    Command("press StartEngineButton", 0.2);
    Command("set GearScrollbar 0", 1);
    Command("set GasGradualButton 0.35", 0);
    car = vehicle::VehicleController::ActivePlayerVehicle();
    if (!car) return false;
    physics::PhysicsScene::Find(game.world())->AddStepListener([this](float) {
      if (recording) Motion::Take(physics::PhysicsScene::Find(game.world())->dynamics(), motion.steps.emplace_back());
    });
    Frames(kFramesPerSecond);
    return ScreenName() == "GamePlay(Clone)";
  }
  void RecordedSecond() {
    physics::PhysicsScene& scene = *physics::PhysicsScene::Find(game.world());
    motion.steps.clear();
    motion.steps.reserve(kStepsPerSecond);
    Motion::Take(scene.dynamics(), motion.start);
    recording = true;
    Frames(kFramesPerSecond);
    recording = false;
    motion.KeepLive(scene.dynamics());
  }
  void RawSecond() { motion.Replay(*physics::PhysicsScene::Find(game.world())); }
};

// Processor time of the process in milliseconds.
double ProcessMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A game second in the main menu, nothing pressed.
void BM_MenuGameSecond(benchmark::State& state) {
  WholeGame game;
  for (auto _ : state) game.Frames(WholeGame::kFramesPerSecond);
  state.SetItemsProcessed(state.iterations() * WholeGame::kFramesPerSecond);  // frames
  state.counters["in_menu"] = game.ScreenName() == "MainMenu(Clone)";
}
BENCHMARK(BM_MenuGameSecond)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Repetitions(3)->ReportAggregatesOnly(true);

// A game second driving circles in the first career level, and the raw Bullet second of the
// same level beside it, alternating; the ratio is of processor times.
void BM_DrivingGameSecondOverRawBullet(benchmark::State& state) {
  WholeGame game;
  const bool driving = game.Drive();
  double whole = 0, raw = 0;
  for (auto _ : state) {
    const double t0 = ProcessMs();
    game.RecordedSecond();
    const double t1 = ProcessMs();
    game.RawSecond();
    const double t2 = ProcessMs();
    whole += t1 - t0;
    raw += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["game_second_ms"] = whole / n;
  state.counters["raw_bullet_second_ms"] = raw / n;
  state.counters["ratio"] = raw > 0 ? whole / raw : 0;
  state.counters["driving"] = driving && game.ScreenName() == "GamePlay(Clone)";
  state.counters["speed_kmh"] = game.car ? game.car->speed : -1;
}
BENCHMARK(BM_DrivingGameSecondOverRawBullet)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(40)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
