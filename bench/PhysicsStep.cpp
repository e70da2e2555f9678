// One 0.02 s physics step of the same bodies: straight on Bullet, and driven by the engine
// (sync of poses, the step, pose write-back and events). The ratio is a counter.
#include <btBulletDynamicsCommon.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// Both scenes create their bodies in one order: indices 0 to 19 are falling boxes, 20 to 29 are
// movers. The loops subtract kDynamic to get a mover's own index, so body 23 is mover 3.
constexpr int kDynamic = 20;
constexpr int kMovers = 10;

// Four layers of five boxes, 2 m apart along x: box 7 stands at x = 4, y = 1.6. Layers are 1.1 m
// apart for 1 m boxes, so the upper ones drop a little before they rest.
engine::Vector3 BoxAt(int i) { return {static_cast<float>(i % 5) * 2.0f, 0.5f + static_cast<float>(i / 5) * 1.1f, 0}; }
// Movers travel 0.08 m a step along x, which is 4 m/s, in lanes 3 m apart starting at z = 10, away
// from the stacks at z = 0. After step 499 (x = 19.92) they jump back to x = -20.
engine::Vector3 MoverAt(int i, int step) {
  return {-20.0f + static_cast<float>(step % 500) * 0.08f, 0.5f, 10.0f + static_cast<float>(i) * 3.0f};
}

// The scene on bare Bullet.
struct RawScene {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  // Bullet takes half extents: this is the 200 x 1 x 200 slab the engine scene gives as a full
  // size.
  btBoxShape groundShape{btVector3(100, 0.5f, 100)};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> movers;
  int step = 0;

  RawScene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    auto ground = std::make_unique<btCollisionObject>();
    ground->setCollisionShape(&groundShape);
    ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    // Group 2, mask 1, against the bodies' group 1, mask 3: Bullet needs each side's mask to
    // accept the other's group, so bodies meet the ground and one another.
    world.addCollisionObject(ground.get(), 2, 1);
    statics.push_back(std::move(ground));
    btVector3 inertia;
    boxShape.calculateLocalInertia(1, inertia);
    for (int i = 0; i < kDynamic + kMovers; ++i) {
      const bool mover = i >= kDynamic;
      // Mass 0 keeps gravity and contacts from moving a mover; only Step places it.
      btRigidBody::btRigidBodyConstructionInfo info(mover ? 0 : 1, nullptr, &boxShape, mover ? btVector3(0, 0, 0) : inertia);
      auto body = std::make_unique<btRigidBody>(info);
      const engine::Vector3 at = mover ? MoverAt(i - kDynamic, 0) : BoxAt(i);
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
      if (mover) {
        // Set before addRigidBody, which reads the flags when it takes the body in.
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        movers.push_back(body.get());
      }
      // Without this, resting stacks would fall asleep and later steps would cost less than the
      // first ones.
      body->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(body.get(), 1, 3);
      bodies.push_back(std::move(body));
    }
  }
  void Step() {
    // The constructor placed the movers for step 0, so the first call already moves them.
    ++step;
    for (size_t i = 0; i < movers.size(); ++i) {
      const engine::Vector3 at = MoverAt(static_cast<int>(i), step);
      movers[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
    }
    // With zero substeps allowed, Bullet advances by exactly the time given, once per call, and
    // carries no remainder over.
    world.stepSimulation(0.02f, 0, 0.02f);
  }
};

// The same scene through the engine: one frame of 0.02 s is one fixed step.
struct EngineScene {
  testing_support::HeadlessWorld h{3};
  std::vector<engine::GameObject*> movers;
  int step = 0;

  EngineScene() {
    auto& ground = h.world().CreateObject("Ground");
    ground.transform().localPosition = {0, -0.5f, 0};
    ground.AddComponent<physics::BoxCollider>().size = {200, 1, 200};
    for (int i = 0; i < kDynamic + kMovers; ++i) {
      const bool mover = i >= kDynamic;
      auto& o = h.world().CreateObject(mover ? "Mover" : "Box");
      o.transform().localPosition = mover ? MoverAt(i - kDynamic, 0) : BoxAt(i);
      o.AddComponent<physics::BoxCollider>();
      // Movers and boxes differ only in this flag and their place; the ground has no Rigidbody at
      // all.
      o.AddComponent<physics::Rigidbody>().isKinematic = mover;
      if (mover) movers.push_back(&o);
    }
  }
  void Step() {
    ++step;
    // Only the transforms are written here; carrying the poses to Bullet is part of the frame's
    // measured cost.
    for (size_t i = 0; i < movers.size(); ++i) movers[i]->transform().localPosition = MoverAt(static_cast<int>(i), step);
    h.RunFrame(0.02);
  }
};

void BM_RawBulletStep(benchmark::State& state) {
  RawScene scene;
  // The scene is built once, outside the timing, and keeps its state from one iteration to the
  // next.
  for (auto _ : state) scene.Step();
}
BENCHMARK(BM_RawBulletStep);

void BM_EngineDrivenStep(benchmark::State& state) {
  EngineScene scene;
  for (auto _ : state) scene.Step();
}
BENCHMARK(BM_EngineDrivenStep);

// Both side by side, 50 steps (1 s of game time) each per iteration.
void BM_EngineOverRawBullet(benchmark::State& state) {
  RawScene raw;
  EngineScene driven;
  double rawSeconds = 0, engineSeconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    // Equal step counts keep the movers of both scenes at the same places.
    for (int i = 0; i < 50; ++i) raw.Step();
    const auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < 50; ++i) driven.Step();
    const auto t2 = std::chrono::steady_clock::now();
    rawSeconds += std::chrono::duration<double>(t1 - t0).count();
    engineSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ratio"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0;
  // Seconds to milliseconds, per step: 0.25 s over 100 iterations is 250 / 5000 = 0.05 ms.
  state.counters["engine_step_ms"] = engineSeconds * 1000 / (50.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EngineOverRawBullet)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// One ray among many static boxes; every query first brings Bullet up to date with the poses.
void BM_RaycastAmongStaticBoxes(benchmark::State& state) {
  testing_support::HeadlessWorld h{5};
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto& o = h.world().CreateObject("Block");
    // Rows of 20 along x, 3 m apart both ways: block 45 stands at x = 15, z = 6.
    o.transform().localPosition = {static_cast<float>(i % 20) * 3.0f, 0.5f, static_cast<float>(i / 20) * 3.0f};
    o.AddComponent<physics::BoxCollider>();
  }
  physics::RaycastHit hit;
  float x = 0;
  for (auto _ : state) {
    // The ray shifts before each query, sweeping the row's 57 m width and then starting again at
    // 0, so consecutive queries differ.
    x = x > 57 ? 0 : x + 0.37f;
    benchmark::DoNotOptimize(physics::Raycast(h.world(), {x, 5, 10}, {0, -1, 0}, 10, &hit));
  }
}
BENCHMARK(BM_RaycastAmongStaticBoxes)->Arg(50)->Arg(500);

}  // namespace
