/*
 * Tests coroutines that components start: where they pause, in which frame they go on, and what
 * ends them early. The routines leave marks with frame numbers, and a counting guard held as a
 * local shows whether a stopped routine's locals were freed. A started routine runs at once to its
 * first wait and is then stepped by the world's frames. Its life is bound to the component that
 * started it and, when it is a member of another component, to that one too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

// Counts live guards, like a mute that must end with its routine.
int g_guards = 0;
// Not copyable, because a copy would lower the count on its end without having raised it.
struct Guard {
  Guard() { ++g_guards; }
  ~Guard() { --g_guards; }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
};

class Runner : public Component {
 public:
  std::vector<std::string> marks;
  // Runs in step with marks: frames[i] is the frame in which marks[i] was left.
  std::vector<std::uint64_t> frames;
  bool flag = false;

  void Mark(const std::string& m) {
    marks.push_back(m);
    frames.push_back(Time::frameCount());
  }

  Routine Seconds(double s) {
    Mark("begin");
    co_await WaitForSeconds(s);
    Mark("after");
  }

  Routine Frames() {
    Mark("f0");
    co_await NextFrame{};
    Mark("f1");
    co_await NextFrame{};
    Mark("f2");
  }

  Routine Until() {
    co_await WaitUntil([this] { return flag; });
    Mark("until");
  }

  Routine EndOfFrames() {
    // The mark comes before the wait, so the first is left at the start and two more need two
    // frame ends.
    for (int i = 0; i < 3; ++i) {
      Mark("eof");
      co_await EndOfFrame{};
    }
  }

  Routine Child() {
    Mark("child-begin");
    co_await WaitForSeconds(1);
    Mark("child-end");
  }

  Routine Parent() {
    Mark("parent-begin");
    co_await Child();
    Mark("parent-end");
  }

  // The wait is longer than the tests run, so the guard can be freed only by stopping the routine,
  // which destroys its locals.
  Routine Guarded() {
    Guard g;
    co_await WaitForSeconds(100);
    Mark("never");
  }

  Routine Instant() {
    Mark("instant");
    co_return;
  }

  Object* reportedOwner = nullptr;
  // Awaiting who fills in the component that runs the routine, without giving up the current step.
  Routine ReportOwner() {
    RunningOwner who;
    co_await who;
    reportedOwner = who.owner ? *who.owner : nullptr;
    Mark("reported");
  }
  Routine ReportOwnerNested() { co_await ReportOwner(); }
};

struct Fixture : ::testing::Test {
  testing_support::HeadlessWorld h;
  // Initialised in order: the world must exist before the object, and the object before its
  // component.
  GameObject& obj = h.world().CreateObject("runner");
  Runner& r = obj.AddComponent<Runner>();
};

using RoutineTest = Fixture;

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWait) {
  r.StartCoroutine(r.Seconds(1));
  EXPECT_EQ(r.marks, (std::vector<std::string>{"begin"}));
  r.StartCoroutine(r.Instant());
  EXPECT_EQ(r.marks.back(), "instant");
  // Instant has already finished inside StartCoroutine and is not counted, which leaves the one
  // that waits.
  EXPECT_EQ(h.world().routines().Count(), 1);
}

TEST_F(RoutineTest, SecondsResumeOnTheFirstFrameThatReachesTheTime) {
  // At 60 frames a second, one second ends on frame 60.
  r.StartCoroutine(r.Seconds(1));
  h.RunFrames(59);
  EXPECT_EQ(r.marks.size(), 1u);
  h.RunFrame();
  ASSERT_EQ(r.marks.size(), 2u);
  EXPECT_EQ(r.frames[1], 60u);
}

TEST_F(RoutineTest, NextFrameAndUntilNeverResumeInTheFrameTheyWereAwaited) {
  // True before the wait begins, yet the routine must still wait for the next frame to go on.
  r.flag = true;
  r.StartCoroutine(r.Frames());
  r.StartCoroutine(r.Until());
  EXPECT_EQ(r.marks, (std::vector<std::string>{"f0"}));
  h.RunFrame();
  EXPECT_EQ(r.marks, (std::vector<std::string>{"f0", "f1", "until"}));
  h.RunFrame();
  EXPECT_EQ(r.marks.back(), "f2");
}

TEST_F(RoutineTest, EndOfFrameStepsOncePerFrame) {
  h.RunFrame();
  r.StartCoroutine(r.EndOfFrames());
  h.RunFrames(2);
  EXPECT_EQ(r.marks.size(), 3u);
  EXPECT_EQ(r.frames[1] + 1, r.frames[2]);
}

TEST_F(RoutineTest, NestedRoutineResumesItsCaller) {
  r.StartCoroutine(r.Parent());
  EXPECT_EQ(r.marks, (std::vector<std::string>{"parent-begin", "child-begin"}));
  h.RunFor(1);
  EXPECT_EQ(r.marks, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end"}));
  // The parent goes on in the same frame in which its child ends, with no extra frame between
  // them.
  EXPECT_EQ(r.frames[2], r.frames[3]);
}

TEST_F(RoutineTest, EndsWithItsObjectAndFreesItsLocals) {
  r.StartCoroutine(r.Guarded());
  EXPECT_EQ(g_guards, 1);
  obj.SetActive(false);
  // Switching the object off ends its routines inside the call, before any frame runs.
  EXPECT_EQ(g_guards, 0);
  obj.SetActive(true);
  // Switching back on does not bring the old routine back, so a new one is needed for the destroy
  // case.
  r.StartCoroutine(r.Guarded());
  h.world().Destroy(&obj);
  h.RunFrame();
  EXPECT_EQ(g_guards, 0);
  EXPECT_EQ(h.world().routines().Count(), 0);
}

TEST_F(RoutineTest, DisablingOnlyTheComponentKeepsItRunning) {
  r.StartCoroutine(r.Seconds(0.5));
  r.SetEnabled(false);
  h.RunFor(0.5);
  EXPECT_EQ(r.marks.back(), "after");
}

TEST_F(RoutineTest, PendingDestroyStopsSteps) {
  r.StartCoroutine(r.Frames());
  Ref<Runner> alive = &r;
  h.world().Destroy(&obj);
  // Clears the f0 left by the start, so that a step which wrongly runs would show as f1.
  r.marks.clear();
  h.world().routines().StepFrame();  // a step before the destroy takes effect
  EXPECT_TRUE(r.marks.empty());
  h.RunFrame();
  EXPECT_FALSE(alive);
}

TEST_F(RoutineTest, StopOneOrAll) {
  auto a = r.StartCoroutine(r.Seconds(1));
  r.StartCoroutine(r.Guarded());
  // Stops just the routine behind this handle; the guarded one runs on until StopAllCoroutines.
  r.StopCoroutine(a);
  h.RunFor(1);
  EXPECT_EQ(r.marks, (std::vector<std::string>{"begin"}));
  r.StopAllCoroutines();
  EXPECT_EQ(g_guards, 0);
}

TEST_F(RoutineTest, InactiveObjectCannotStartOne) {
  obj.SetActive(false);
  // The refused start gives back an invalid handle and logs a message, so callers can tell without
  // an exception.
  EXPECT_FALSE(r.StartCoroutine(r.Seconds(1)).valid());
  EXPECT_TRUE(h.log().Contains("Coroutine couldn't be started"));
}

}  // namespace

namespace {

// A routine of one component run by another: it ends when the component it belongs to goes,
// even though the runner lives on.
class Popup : public Component {
 public:
  bool* reached = nullptr;
  Routine Close() {
    co_await WaitForSeconds(0.5);
    *reached = true;
    // Writes into the popup itself, so this step must not run once the popup is gone, whoever
    // started the routine.
    name = "closed";
  }
  std::string name = "open";
};

TEST_F(RoutineTest, ARoutineOfAnotherComponentEndsWhenThatComponentGoes) {
  GameObject& popupObject = h.world().CreateObject("popup");
  Popup& popup = popupObject.AddComponent<Popup>();
  bool reached = false;
  popup.reached = &reached;
  // Runner r starts it and lives on; destroying the popup must be enough to end it.
  r.StartCoroutine(popup.Close());
  h.world().Destroy(&popupObject);
  h.RunFor(1);
  EXPECT_FALSE(reached);
  EXPECT_EQ(h.world().routines().Count(), 0);
}

TEST_F(RoutineTest, ARoutineLearnsWhichComponentRunsItWithoutWaiting) {
  Runner& other = h.world().CreateObject("other").AddComponent<Runner>();
  other.StartCoroutine(r.ReportOwner());
  EXPECT_EQ(r.reportedOwner, &other) << "the starter, not the routine's own object";
  EXPECT_EQ(r.marks, std::vector<std::string>{"reported"}) << "no frame passed";
  r.StartCoroutine(r.ReportOwnerNested());
  // The inner routine reports whoever started the outer one.
  EXPECT_EQ(r.reportedOwner, &r);
}

TEST_F(RoutineTest, ARoutineOfAnotherComponentRunsWhileBothLive) {
  GameObject& popupObject = h.world().CreateObject("popup");
  Popup& popup = popupObject.AddComponent<Popup>();
  bool reached = false;
  popup.reached = &reached;
  r.StartCoroutine(popup.Close());
  h.RunFor(0.5);
  EXPECT_TRUE(reached);
  EXPECT_EQ(popup.name, "closed");
}

}  // namespace

namespace {

// Routines that end themselves: each mark after the ending call is reached only up to the
// routine's next wait.
class SelfEnder : public Component {
 public:
  std::vector<std::string> marks;
  // Filled when StartCoroutine returns, after the first part of the routine has run. The routines
  // therefore wait a frame before they use it.
  RoutineHandle own;
  Guard* guard = nullptr;

  Routine StopsItself() {
    Guard g;
    co_await NextFrame{};
    StopCoroutine(own);
    marks.push_back("same step");
    co_await NextFrame{};
    marks.push_back("never");
  }
  Routine StopsAll() {
    Guard g;
    co_await NextFrame{};
    // No mark follows this call, which is why its case expects an empty list.
    StopAllCoroutines();
    co_await NextFrame{};
    marks.push_back("never");
  }
  Routine DestroysItsObject() {
    Guard g;
    co_await NextFrame{};
    Destroy(&gameObject());
    marks.push_back("same step");
    co_await NextFrame{};
    marks.push_back("never");
  }
  Routine DeactivatesItsObject() {
    Guard g;
    co_await NextFrame{};
    gameObject().SetActive(false);
    marks.push_back("same step");
    co_await NextFrame{};
    marks.push_back("never");
  }
};

TEST(RoutineSelfEndTest, ARoutineThatStopsItselfOrEndsItsObjectGoesAtItsNextWait) {
  using Start = Routine (SelfEnder::*)();
  const struct {
    const char* name;
    Start start;
    bool sameStep;
  } cases[] = {
      {"stop own handle", &SelfEnder::StopsItself, true},
      {"stop all", &SelfEnder::StopsAll, false},
      {"destroy own object", &SelfEnder::DestroysItsObject, true},
      {"deactivate own object", &SelfEnder::DeactivatesItsObject, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::HeadlessWorld h;
    GameObject& o = h.world().CreateObject("o");
    auto& s = o.AddComponent<SelfEnder>();
    // One case destroys the object, so the marks may be read only while this still holds.
    Ref<SelfEnder> alive = &s;
    s.own = s.StartCoroutine((s.*c.start)());
    EXPECT_EQ(g_guards, 1);
    // The first frame runs the ending call. A routine that wrongly survived would pass its next
    // wait on the second frame and leave its "never" mark.
    h.RunFrames(3);
    EXPECT_EQ(g_guards, 0);
    EXPECT_EQ(h.world().routines().Count(), 0);
    if (alive) {
      EXPECT_EQ(alive->marks, c.sameStep ? std::vector<std::string>{"same step"} : std::vector<std::string>{});
    }
  }
}

}  // namespace
