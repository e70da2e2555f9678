/*
 * Destroys objects and switches scenes while component callbacks are doing the same, and checks
 * that nothing is left behind or told twice. Destroy only marks its target: the object and its
 * callbacks last until the next frame takes them out. The tests use that gap to set hooks and hold
 * Ref handles, which turn false once their target is gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

// Runs what a test gives it from its OnDisable and OnDestroy, and counts both.
class Hooks : public Component {
 public:
  // Empty by default, in which case the callback only counts.
  std::function<void(Hooks&)> onDisable;
  std::function<void(Hooks&)> onDestroy;
  int disables = 0;
  int destroys = 0;
  void OnDisable() override {
    ++disables;
    if (onDisable) onDisable(*this);
  }
  void OnDestroy() override {
    ++destroys;
    if (onDestroy) onDestroy(*this);
  }
};

struct DestroyDuringCallbacksTest : ::testing::Test {
  testing_support::HeadlessWorld h;
};

TEST_F(DestroyDuringCallbacksTest, ObjectAndOneOfItsComponentsDestroyedInOneFrameGetOneOnDestroy) {
  GameObject& o = h.world().CreateObject("o");
  Hooks& hooks = o.AddComponent<Hooks>();
  Ref<Hooks> alive = &hooks;
  h.RunFrame();
  h.world().Destroy(&o);
  h.world().Destroy(&hooks);
  // Counted outside the component, whose own counter is gone with it by the time of the check.
  int destroys = 0;
  // Can still be set after both Destroy calls, since the component lives until the frame below.
  hooks.onDestroy = [&](Hooks&) { ++destroys; };
  h.RunFrame();
  EXPECT_FALSE(alive);
  EXPECT_EQ(destroys, 1);
}

TEST_F(DestroyDuringCallbacksTest, AChildMadeUnderADyingObjectInOnDestroyGoesWithIt) {
  GameObject& parent = h.world().CreateObject("parent");
  GameObject& o = h.world().CreateObject("o", &parent.transform());
  Ref<GameObject> made;
  o.AddComponent<Hooks>().onDestroy = [&](Hooks& self) {
    made = &self.world().CreateObject("spark", &self.transform());
    // Goes under the dying object's parent, which is dying too, so it must not outlive the frame
    // either.
    self.world().CreateObject("smoke", self.transform().parent());
  };
  h.RunFrame();
  h.world().Destroy(&parent);
  h.RunFrame();
  EXPECT_FALSE(made);
  EXPECT_EQ(h.world().ObjectCount(), 0);
  EXPECT_EQ(h.world().Find("smoke"), nullptr);
  // Further frames would run into any pointer still held to the removed objects.
  h.RunFrames(2);
}

TEST_F(DestroyDuringCallbacksTest, AChildMovedToALiveParentWhileDyingLeavesThatParentClean) {
  GameObject& pool = h.world().CreateObject("pool");
  GameObject& screen = h.world().CreateObject("screen");
  GameObject& item = h.world().CreateObject("item", &screen.transform());
  // Moves the item out of the dying tree from inside its own OnDisable, when it is already marked
  // to go with the screen.
  item.AddComponent<Hooks>().onDisable = [&](Hooks& self) { self.transform().SetParent(&pool.transform()); };
  h.RunFrame();
  h.world().Destroy(&screen);
  h.RunFrame();
  // The item was on its way out with the screen and got its OnDestroy: it goes, and the pool
  // keeps no pointer to it.
  EXPECT_EQ(pool.transform().childCount(), 0);
  EXPECT_EQ(h.world().Find("item"), nullptr);
  EXPECT_EQ(h.world().ObjectCount(), 1);
  h.RunFrames(2);
}

TEST_F(DestroyDuringCallbacksTest, ASceneLoadTakesObjectsMadeUnderDyingObjects) {
  h.world().scenes().Register(0, "A", [](World& w) {
    GameObject& root = w.CreateObject("root");
    w.CreateObject("leaf", &root.transform()).AddComponent<Hooks>().onDestroy = [](Hooks& self) {
      self.world().CreateObject("late", &self.transform());
    };
  });
  h.world().scenes().Register(1, "B", nullptr);
  h.world().LoadSceneNow(0);
  h.RunFrame();
  // Called from outside any callback, so the switch is done on return and the counts are read
  // without another frame. "late" is made while scene A is being torn down and must go with it.
  h.world().LoadSceneNow(1);
  EXPECT_EQ(h.world().ObjectCount(), 0);
  EXPECT_EQ(h.world().Find("late"), nullptr);
}

// Asks for a scene now from one of its own callbacks, then reads whether it still exists.
class Switcher : public Component {
 public:
  // The kind of callback that asks for the scene; each one is tried in a world of its own.
  enum class From { Awake, Update, Routine };
  From from = From::Update;
  int* survived = nullptr;
  void Awake() override {
    if (from == From::Awake) Ask();
  }
  void Start() override {
    if (from == From::Routine) StartCoroutine(Later());
  }
  void Update() override {
    if (from == From::Update) Ask();
  }
  // Waits a frame first, so that Ask runs when the routine is resumed and not inside Start.
  Routine Later() {
    co_await NextFrame{};
    Ask();
  }
  void Ask() {
    // Taken before the call, so that afterwards it can tell whether this object still exists
    // without touching its members. The count goes up only if it does.
    Ref<Switcher> self = this;
    world().LoadSceneNow(1);
    if (self) ++*survived;
  }
};

TEST_F(DestroyDuringCallbacksTest, ASceneAskedForNowFromACallbackSwitchesAtTheEndOfTheFrame) {
  for (const auto from : {Switcher::From::Awake, Switcher::From::Update, Switcher::From::Routine}) {
    SCOPED_TRACE(static_cast<int>(from));
    testing_support::HeadlessWorld w;
    int survived = 0;
    w.world().scenes().Register(0, "Menu", [&](World& world) {
      auto& s = world.CreateObject("switcher").AddComponent<Switcher>();
      s.from = from;
      s.survived = &survived;
    });
    w.world().scenes().Register(1, "City", [](World& world) { world.CreateObject("city"); });
    w.world().LoadSceneNow(0);
    Ref<GameObject> switcher = w.world().Find("switcher");
    ASSERT_TRUE(switcher);
    EXPECT_EQ(w.world().scenes().activeSceneBuildIndex(), 0);
    // Stops as soon as the switcher is gone. The routine needs the most frames, as it asks one
    // frame after Start.
    for (int i = 0; i < 3 && switcher; ++i) w.RunFrame();
    // One means that the scene was asked for once and that the asking object outlived the call.
    EXPECT_EQ(survived, 1);
    EXPECT_FALSE(switcher);
    EXPECT_EQ(w.world().scenes().activeSceneBuildIndex(), 1);
    EXPECT_NE(w.world().Find("city"), nullptr);
  }
}

}  // namespace
