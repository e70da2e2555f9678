/*
 * Covers what surrounds objects in the world: scenes and their loading, resources, the main thread
 * queue, random numbers, rounding, fixed steps and which world is current. Scenes are registered
 * as builder functions that fill the world when loaded, and loading clears out what is not under a
 * persistent root. The static calls such as SceneManager and Resources act on the current world,
 * so a headless world is made before they are used. Most checks run whole frames and look at the
 * state afterwards.
 */
#include <gtest/gtest.h>

#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

class Marker : public Component {};

struct SceneTest : ::testing::Test {
  testing_support::HeadlessWorld h;
  // A scene is known by its build index, and its builder runs when it is loaded. The two objects
  // have different names so a test can tell which scene built the world.
  SceneTest() {
    h.world().scenes().Register(0, "Menu", [](World& w) { w.CreateObject("menu-object").AddComponent<Marker>(); });
    h.world().scenes().Register(1, "City", [](World& w) { w.CreateObject("city-object"); });
  }
};

TEST_F(SceneTest, LoadKeepsOnlyObjectsUnderPersistentRoots) {
  h.world().LoadSceneNow(0);
  GameObject& manager = h.world().CreateObject("manager");
  h.world().DontDestroyOnLoad(manager);
  GameObject& layer = h.world().CreateObject("PopupLayer", &manager.transform());
  GameObject& popup = h.world().CreateObject("popup");
  popup.transform().SetParent(&layer.transform());  // moved under the persistent root later
  GameObject& leaving = h.world().CreateObject("leaving", &manager.transform());
  leaving.transform().SetParent(nullptr);  // moved out again
  // What counts is where an object hangs when the scene changes, not where it was made: popup
  // moved in and stays, leaving moved out and goes.
  Ref<GameObject> rp = &popup, rl = &leaving, rm = h.world().Find("menu-object");
  ASSERT_TRUE(rm);

  SceneManager::LoadScene(1);
  h.RunFrame();
  EXPECT_TRUE(rp);
  EXPECT_FALSE(rl);
  EXPECT_FALSE(rm);
  EXPECT_NE(h.world().Find("city-object"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveSceneBuildIndex(), 1);
}

TEST_F(SceneTest, AsyncLoadReportsProgressThenDone) {
  int loaded = -1;
  h.world().scenes().AddSceneLoaded([&](int i) { loaded = i; });
  auto op = SceneManager::LoadSceneAsync(0);
  ASSERT_NE(op, nullptr);
  std::vector<float> seen;
  // The bound of ten frames turns a load that never finishes into a failed check instead of an
  // endless loop.
  for (int i = 0; i < 10 && !op->isDone; ++i) {
    h.RunFrame();
    seen.push_back(op->progress);
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(seen[seen.size() - 2], 0.9f);
  EXPECT_EQ(seen.back(), 1.0f);
  EXPECT_EQ(loaded, 0);
  // No scene has this index, so there is no operation to wait for.
  EXPECT_EQ(SceneManager::LoadSceneAsync(42), nullptr);
}

TEST(ResourcesTest, TemplatesAssetsAndUnloading) {
  testing_support::HeadlessWorld h;
  auto& store = h.world().resources();
  store.RegisterTemplate("UI/MainMenu", [](GameObject& root) { root.AddComponent<Marker>(); });
  store.RegisterAsset<Sprite>("Sprites/a");
  store.RegisterAsset<Sprite>("Sprites/b");
  store.RegisterAsset<Sprite>("Sprites/deeper/c");

  EXPECT_EQ(Resources::LoadTemplate("UI/Missing"), nullptr);
  auto prefab = Resources::LoadTemplate("UI/MainMenu");
  ASSERT_NE(prefab, nullptr);
  GameObject* menu = Instantiate(prefab);
  EXPECT_EQ(menu->name, "MainMenu(Clone)");

  auto all = Resources::LoadAll("Sprites");
  // Only the assets directly in the folder are given; the one under "deeper" is left out.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->name, "a");

  auto request = Resources::LoadAsync("UI/MainMenu");
  EXPECT_FALSE(request->isDone);
  h.RunFrame();
  EXPECT_TRUE(request->isDone);
  EXPECT_NE(request->prefab(), nullptr);

  // Lets go of what this test holds before unloading, so that nothing here keeps an asset in use.
  // The menu built from the template still lives and does not hold it back.
  prefab.reset();
  request.reset();
  all.clear();
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 3);
  EXPECT_EQ(store.ReleasedTotal(), 3);
}

TEST(MainThreadQueueTest, AnswersRunInTheFrameNeverInsideTheCall) {
  testing_support::HeadlessWorld h;
  int answered = 0;
  h.world().mainThread().Post([&] {
    ++answered;
    // Posted while the queue is being run, this one must wait for the next frame, so the count
    // goes 0, 1, 2 and not straight to 2.
    h.world().mainThread().Post([&] { ++answered; });
  });
  EXPECT_EQ(answered, 0);
  h.RunFrame();
  EXPECT_EQ(answered, 1);
  h.RunFrame();
  EXPECT_EQ(answered, 2);
}

TEST(RandomTest, RangesBehaveAsTheGameExpects) {
  testing_support::HeadlessWorld h;
  bool sawMin = false;
  for (int i = 0; i < 10000; ++i) {
    // The whole-number range leaves out its upper end, giving 0, 1 or 2, while the float range
    // below may reach it.
    const int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    sawMin |= v == 0;
    const float f = Random::Range(2.0f, 2.5f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 2.5f);
  }
  EXPECT_TRUE(sawMin);
  // An empty range gives its lower end.
  EXPECT_EQ(Random::Range(5, 5), 5);
  // Two worlds with the same seed must draw the same numbers.
  testing_support::HeadlessWorld a(7), b(7);
  EXPECT_EQ(a.world().random().Range(0, 1000000), b.world().random().Range(0, 1000000));
}

TEST(MathTest, RoundingHalvesToEven) {
  struct Case {
    double in;
    int out;
  };
  // Exact halves go to the even neighbour, so 1.5 and 2.5 both give 2. The values just beside 2.5
  // show that everything else rounds to the nearest.
  for (const Case& c : {Case{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}}) {
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
  }
}

TEST(FrameTest, FixedStepsFollowGameTime) {
  testing_support::HeadlessWorld h;
  struct Counter : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
  };
  auto& c = h.world().CreateObject("c").AddComponent<Counter>();
  h.RunFor(1.0);
  // One second holds 50 steps of 0.02 s, although 60 frames were run; some frames have no fixed
  // step.
  EXPECT_EQ(c.fixed, 50);
}

TEST(FrameTest, TheCapBoundsFixedStepsPerFrameAtEveryTimeScale) {
  struct Case {
    float timeScale;
    double frame;
    int fixedSteps;  // in that one frame
  };
  // The cap is a third of a second of game time: sixteen steps of 0.02 s.
  for (const Case& c : {Case{1, 1.0 / 60, 0}, {1, 2.0, 16}, {10, 0.1, 16}, {10, 0.02, 10}, {100, 1.0 / 60, 16},
                        {1000, 2.0, 16}}) {
    SCOPED_TRACE(c.timeScale);
    testing_support::HeadlessWorld h;
    struct Counter : Component {
      int fixed = 0;
      void FixedUpdate() override { ++fixed; }
    };
    auto& counter = h.world().CreateObject("c").AddComponent<Counter>();
    Time::SetTimeScale(c.timeScale);
    h.RunFrame(c.frame);
    EXPECT_EQ(counter.fixed, c.fixedSteps);
    EXPECT_LE(h.world().time().deltaTime, h.world().time().maximumDeltaTime);
  }
}

}  // namespace

namespace {

class Waker : public engine::Component {
 public:
  int awakes = 0;
  void Awake() override { ++awakes; }
};

TEST_F(SceneTest, ObjectsASceneBuilderPutsUnderPersistentObjectsWakeWithTheScene) {
  GameObject& manager = h.world().CreateObject("manager");
  h.world().DontDestroyOnLoad(manager);
  GameObject& layer = h.world().CreateObject("layer", &manager.transform());
  auto prefab = MakePrefab("Hud", [](GameObject& root) { root.AddComponent<Waker>(); });
  // The builder captures by reference, so the prefab, layer and manager must still exist when the
  // scene is loaded below.
  h.world().scenes().Register(2, "WithHud", [&](World& w) {
    w.Instantiate(prefab, &layer.transform());
    w.CreateObject("Marker", &layer.transform()).AddComponent<Waker>();
    // The manager was awake long before the load, but a component added to it by the builder must
    // still wake exactly once.
    manager.AddComponent<Waker>();
  });
  h.world().LoadSceneNow(2);
  ASSERT_EQ(layer.transform().childCount(), 2);
  for (Transform* child : layer.transform().Children()) {
    // Checked straight after the load and again after a frame: waking happens inside the load, and
    // the frame must not repeat it.
    EXPECT_EQ(child->gameObject().GetComponent<Waker>()->awakes, 1) << child->gameObject().name;
  }
  EXPECT_EQ(manager.GetComponent<Waker>()->awakes, 1);
  h.RunFrame();
  for (Transform* child : layer.transform().Children()) {
    EXPECT_EQ(child->gameObject().GetComponent<Waker>()->awakes, 1) << child->gameObject().name;
  }
}

TEST(RandomTest, FloatRangeNeverPassesItsUpperEnd) {
  // With this seed, the naive min + (max - min) * t lands above max on one of these draws.
  RandomSource random(198);
  const float lo = -165.955994f, hi = 994.369629f;
  for (int i = 0; i < 100000; ++i) {
    const float f = random.Range(lo, hi);
    ASSERT_LE(f, hi) << "draw " << i;
    ASSERT_GE(f, lo) << "draw " << i;
  }
}

TEST(WorldTest, TheCurrentWorldIsTheNewestLiveOneWhateverOrderTheyEnd) {
  // Some other world may already be current, or none; either way it must be back when both worlds
  // here have ended.
  World* before = World::CurrentOrNull();
  auto a = std::make_unique<World>(std::make_shared<FakeClock>());
  auto b = std::make_unique<World>(std::make_shared<FakeClock>());
  EXPECT_EQ(World::CurrentOrNull(), b.get());
  // The older world ends first, which must leave the newer one current. Ending b afterwards must
  // not bring back a, which is gone.
  a.reset();
  EXPECT_EQ(World::CurrentOrNull(), b.get());
  b.reset();
  EXPECT_EQ(World::CurrentOrNull(), before);
}

}  // namespace
