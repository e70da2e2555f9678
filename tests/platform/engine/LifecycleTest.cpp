/*
 * Pins down when components hear their lifecycle calls and how objects are made, switched, moved
 * and destroyed. A recording component writes each call it hears as "id.Call" through one global
 * pointer, and the tests compare that list with the expected order after running frames of a
 * headless world. The fixture aims the pointer at its own list for the length of a test. Later
 * tests cover hierarchy lookups, world positions, application events and what happens to live
 * components when a world ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

// Components are made by the world and can't be handed a list, so they reach it through this
// pointer. Null means Recorder drops its notes.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public Component {
 public:
  std::string id = "r";
  bool destroySelfInAwake = false;
  void Awake() override {
    Note("Awake");
    // The note is written before the request, and the object stays alive until the frame ends, so
    // Awake can finish normally.
    if (destroySelfInAwake) Destroy(&gameObject());
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }

 private:
  void Note(const char* what) {
    if (g_calls) g_calls->push_back(id + "." + what);
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  // Runs before the fixture's members are destroyed, so the calls made while h goes down find a
  // null pointer and are not recorded.
  void TearDown() override { g_calls = nullptr; }
  int CountOf(const std::string& s) const { return static_cast<int>(std::count(calls.begin(), calls.end(), s)); }
  std::vector<std::string> calls;
  testing_support::HeadlessWorld h;
};

TEST_F(LifecycleTest, InstantiateWakesAtOnceAndStartsBeforeFirstUpdate) {
  auto prefab = MakePrefab("Thing", [](GameObject& root) { root.AddComponent<Recorder>(); });
  GameObject* copy = h.world().Instantiate(prefab);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Thing(Clone)");
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  // The frame lasts 0.02 s, one full fixed step, so FixedUpdate appears exactly once, between
  // Start and Update.
  h.RunFrame(0.02);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update",
                                             "r.LateUpdate"}));
}

TEST_F(LifecycleTest, FieldsSetByTheTemplateAreThereInAwake) {
  // The builder sets the id after adding the component, yet Awake must already see it: waking
  // waits until the whole copy is built.
  auto prefab = MakePrefab("Thing", [](GameObject& root) { root.AddComponent<Recorder>().id = "set"; });
  h.world().Instantiate(prefab);
  EXPECT_EQ(calls.front(), "set.Awake");
}

TEST_F(LifecycleTest, InactiveParentDefersWakeUntilActivation) {
  GameObject& parent = h.world().CreateObject("parent");
  parent.SetActive(false);
  auto prefab = MakePrefab("Child", [](GameObject& root) { root.AddComponent<Recorder>(); });
  GameObject* child = h.world().Instantiate(prefab, &parent.transform());
  EXPECT_FALSE(child->activeInHierarchy());
  // The child itself is switched on; the parent alone holds it back, which is why switching on the
  // parent is enough to wake it.
  EXPECT_TRUE(child->activeSelf());
  h.RunFrames(2);
  EXPECT_TRUE(calls.empty());
  parent.SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  h.RunFrame();
  EXPECT_EQ(CountOf("r.Start"), 1);
}

TEST_F(LifecycleTest, CopyDestroyedInAwakeFinishesAwakeAndNeverStarts) {
  auto prefab = MakePrefab("Copy", [](GameObject& root) {
    auto& r = root.AddComponent<Recorder>();
    r.destroySelfInAwake = true;
  });
  // A Ref and not a plain pointer, because the copy is gone after the frames below and must then
  // read as null.
  Ref<GameObject> copy = h.world().Instantiate(prefab);
  EXPECT_EQ(CountOf("r.Awake"), 1);
  EXPECT_TRUE(copy);  // destroyed only at the end of the frame
  h.RunFrames(3);
  EXPECT_FALSE(copy);
  EXPECT_EQ(CountOf("r.Start"), 0);
  EXPECT_EQ(CountOf("r.Update"), 0);
  EXPECT_EQ(CountOf("r.OnDestroy"), 1);
}

TEST_F(LifecycleTest, DisablingAComponentStopsUpdatesButKeepsStart) {
  GameObject& o = h.world().CreateObject("o");
  auto& r = o.AddComponent<Recorder>();
  // The component has already woken and been enabled when it was added, so this gives the one
  // OnDisable counted at the end. Start has not run yet and must be kept for later.
  r.SetEnabled(false);
  h.RunFrame();
  EXPECT_EQ(CountOf("r.Start"), 0);
  r.SetEnabled(true);
  h.RunFrames(2);
  EXPECT_EQ(CountOf("r.Start"), 1);
  // Both frames after enabling count, so Start runs in the same frame as the first Update.
  EXPECT_EQ(CountOf("r.Update"), 2);
  EXPECT_EQ(CountOf("r.OnDisable"), 1);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndDelayedDestroyWaits) {
  GameObject& a = h.world().CreateObject("a");
  a.AddComponent<Recorder>().id = "a";
  GameObject& b = h.world().CreateObject("b");
  b.AddComponent<Recorder>().id = "b";
  h.RunFrame();
  // Taken before the requests, as a and b themselves may not be used once their objects are gone.
  Ref<GameObject> ra = &a, rb = &b;
  h.world().Destroy(&a);
  h.world().Destroy(&b, 0.5);
  EXPECT_TRUE(ra);
  h.RunFrame();
  EXPECT_FALSE(ra);
  EXPECT_EQ(CountOf("a.Update"), 1);  // no Update in the frame after the request
  EXPECT_TRUE(rb);
  // At 60 frames a second this brings the time since the request to about 0.467 s, short of the
  // 0.5 s delay. The three frames after it reach about 0.517 s.
  h.RunFor(0.45);
  EXPECT_TRUE(rb);
  h.RunFrames(3);
  EXPECT_FALSE(rb);
  EXPECT_EQ(CountOf("b.OnDisable"), 1);
  EXPECT_EQ(CountOf("b.OnDestroy"), 1);
}

TEST_F(LifecycleTest, RemoveAtOnceDetachesNowAndDestroysAtFrameEnd) {
  GameObject& layer = h.world().CreateObject("layer");
  GameObject& screen = h.world().CreateObject("screen", &layer.transform());
  h.world().RemoveAtOnce(&screen);
  // Checked before a frame runs: the child has left its parent even though the object still
  // exists.
  EXPECT_EQ(layer.transform().childCount(), 0);
  Ref<GameObject> rs = &screen;
  h.RunFrame();
  EXPECT_FALSE(rs);
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildrenAndRefsReadNull) {
  GameObject& parent = h.world().CreateObject("parent");
  GameObject& child = h.world().CreateObject("child", &parent.transform());
  auto& rec = child.AddComponent<Recorder>();
  Ref<Recorder> rr = &rec;
  Ref<GameObject> rc = &child;
  // Only the parent is named, but the child and its component must go with it and both Refs must
  // read null.
  h.world().Destroy(&parent);
  h.RunFrame();
  EXPECT_FALSE(rc);
  EXPECT_FALSE(rr);
  EXPECT_EQ(rr.get(), nullptr);
  EXPECT_EQ(CountOf("r.OnDestroy"), 1);
}

TEST_F(LifecycleTest, DeactivatingCallsOnDisableForTheWholeSubtree) {
  GameObject& parent = h.world().CreateObject("parent");
  GameObject& child = h.world().CreateObject("child", &parent.transform());
  child.AddComponent<Recorder>();
  h.RunFrame();
  parent.SetActive(false);
  EXPECT_EQ(CountOf("r.OnDisable"), 1);
  h.RunFrame();
  // The single Update comes from the frame before the parent was switched off.
  EXPECT_EQ(CountOf("r.Update"), 1);
  parent.SetActive(true);
  // Switching on again repeats OnEnable but not Awake, which a component hears once in its life.
  EXPECT_EQ(CountOf("r.OnEnable"), 2);
  EXPECT_EQ(CountOf("r.Awake"), 1);
}

TEST_F(LifecycleTest, HierarchyLookups) {
  GameObject& root = h.world().CreateObject("root");
  GameObject& a = h.world().CreateObject("a", &root.transform());
  GameObject& b = h.world().CreateObject("b", &a.transform());
  b.AddComponent<Recorder>();
  EXPECT_EQ(root.transform().Find("a/b"), &b.transform());
  // A path starts at the direct children and is not searched for deeper down, so b is found
  // through a but not by its own name.
  EXPECT_EQ(root.transform().Find("b"), nullptr);
  EXPECT_NE(root.GetComponentInChildren<Recorder>(), nullptr);
  a.SetActive(false);
  // b is switched on itself, but its parent a is off, so the plain lookup passes it over. Passing
  // true includes inactive objects.
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(root.GetComponentInChildren<Recorder>(true), nullptr);
  EXPECT_TRUE(h.world().FindObjectsOfType<Recorder>().empty());
  EXPECT_EQ(h.world().FindObjectsOfType<Recorder>(true).size(), 1u);
  GameObject& c = h.world().CreateObject("c", &root.transform());
  c.transform().SetAsFirstSibling();
  EXPECT_EQ(c.transform().GetSiblingIndex(), 0);
  EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
}

TEST_F(LifecycleTest, WorldPositionFollowsParents) {
  GameObject& parent = h.world().CreateObject("parent");
  parent.transform().localPosition = {10, 0, 0};
  // A quarter turn about y carries the child's local z axis onto x, so its offset of 1 adds to the
  // parent's 10 and gives x = 11, z = 0.
  parent.transform().localRotation = Quaternion::Euler(0, 90, 0);
  GameObject& child = h.world().CreateObject("child", &parent.transform());
  child.transform().localPosition = {0, 0, 1};
  const Vector3 p = child.transform().position();
  EXPECT_NEAR(p.x, 11, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  // Leaving the parent keeps the place in the world; the local position is changed to make up for
  // the lost parent.
  child.transform().SetParent(nullptr);
  EXPECT_NEAR(child.transform().position().x, 11, 1e-4);
}

// A frame calls only the hooks a class overrides, wherever in its bases the override sits.
TEST_F(LifecycleTest, EachPerFrameHookReachesTheClassesThatOverrideIt) {
  struct LateBase : Component {
    void LateUpdate() override { g_calls->push_back("base.LateUpdate"); }
  };
  struct Derived : LateBase {
    void Update() override { g_calls->push_back("derived.Update"); }
  };
  struct FixedOnly : Component {
    void FixedUpdate() override { g_calls->push_back("fixed.FixedUpdate"); }
  };
  GameObject& o = h.world().CreateObject("o");
  o.AddComponent<Derived>();
  o.AddComponent<FixedOnly>();
  // Derived was added first, yet the fixed step comes first: calls go phase by phase through all
  // components, not component by component.
  h.RunFrame(0.02);
  EXPECT_EQ(calls, (std::vector<std::string>{"fixed.FixedUpdate", "derived.Update", "base.LateUpdate"}));
}

TEST_F(LifecycleTest, PauseResumeAndQuitReachLiveComponentsAfterTheHooks) {
  GameObject& a = h.world().CreateObject("a");
  a.AddComponent<Recorder>().id = "a";
  GameObject& off = h.world().CreateObject("off");
  off.AddComponent<Recorder>().id = "off";
  h.RunFrame();
  // Inactive from here on, so it must hear none of the pause, resume and quit calls.
  off.SetActive(false);
  h.world().AddLifecycleHook([&](LifecycleEvent e) {
    calls.push_back(e == LifecycleEvent::Pause ? "hook.Pause" : e == LifecycleEvent::Resume ? "hook.Resume" : "hook.Quit");
  });
  // Drops the notes of waking, the first frame and the switch-off, leaving the application events
  // alone.
  calls.clear();
  h.world().ApplicationPause(true);
  h.world().ApplicationPause(false);
  h.world().ApplicationQuit();
  h.world().ApplicationQuit();  // once only
  EXPECT_EQ(calls, (std::vector<std::string>{"hook.Pause", "a.Pause", "hook.Resume", "a.Resume", "hook.Quit",
                                             "a.Quit"}));
}

// A world that goes takes what is alive the way a scene unload does: OnDisable for the active,
// then OnDestroy once for everything that woke; persistent objects and inactive ones included.
TEST_F(LifecycleTest, TeardownDisablesAndDestroysEveryLiveComponentOnce) {
  std::vector<std::string> teardown;
  // Set before the inner world exists, so its calls go to a separate list. The inner block ends
  // that world while the list is still there to be read.
  g_calls = &teardown;
  // Declared outside the block so that it outlives the world and can show that the object made
  // during teardown is gone.
  Ref<GameObject> made;
  {
    testing_support::HeadlessWorld own;
    GameObject& scene = own.world().CreateObject("scene");
    scene.AddComponent<Recorder>().id = "scene";
    GameObject& child = own.world().CreateObject("child", &scene.transform());
    child.AddComponent<Recorder>().id = "child";
    GameObject& keeper = own.world().CreateObject("keeper");
    keeper.AddComponent<Recorder>().id = "keeper";
    own.world().DontDestroyOnLoad(keeper);
    GameObject& sleeping = own.world().CreateObject("sleeping");
    sleeping.AddComponent<Recorder>().id = "sleeping";
    own.RunFrame();
    sleeping.SetActive(false);
    // A component disabled on its own still woke, so it still hears OnDestroy.
    GameObject& quiet = own.world().CreateObject("quiet");
    quiet.AddComponent<Recorder>().id = "quiet";
    quiet.GetComponent<Recorder>()->SetEnabled(false);
    // A component that makes an object while going: that one goes too.
    struct Maker : Component {
      Ref<GameObject>* out = nullptr;
      void OnDestroy() override { *out = &world().CreateObject("smoke"); }
    };
    own.world().CreateObject("maker").AddComponent<Maker>().out = &made;
    // The OnDisable calls of sleeping and quiet came before this point, so each of them has just
    // OnDestroy left to hear.
    teardown.clear();
  }
  // The other list is local to this test, so the pointer goes back to the fixture's list before
  // that one ends.
  g_calls = &calls;
  EXPECT_FALSE(made);
  // The scene's objects are all disabled before the first is destroyed; the persistent keeper
  // follows after them, though it was made before sleeping and quiet.
  EXPECT_EQ(teardown, (std::vector<std::string>{"scene.OnDisable", "child.OnDisable", "scene.OnDestroy",
                                                "child.OnDestroy", "sleeping.OnDestroy", "quiet.OnDestroy",
                                                "keeper.OnDisable", "keeper.OnDestroy"}));
}

}  // namespace
