/*
 * Checks the change mark of a root object against a table of changes. Each case builds the same
 * small tree in a world of its own, lets it settle, reads the root's mark, makes one change and
 * reads the mark again some frames later. A case says whether the mark must differ, not by how
 * much.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

// Adds nothing to Component, so a moved mark comes from adding, disabling or destroying it and not
// from any callback.
class Plain : public Component {};

// A tree's root mark moves for every change of what the tree holds, however deep, and holds
// still for the frames and the writes of values that change nothing of its shape.
TEST(ChangeMarkTest, TheRootMarkMovesForEveryChangeBelowAndOnlyThen) {
  struct Case {
    const char* name;
    std::function<void(World&, GameObject& root, GameObject& leaf, GameObject& other)> change;
    bool moves;
  };
  const Case cases[] = {
      {"leaf switched off", [](World&, GameObject&, GameObject& leaf, GameObject&) { leaf.SetActive(false); }, true},
      {"leaf switched on again",
       [](World&, GameObject&, GameObject& leaf, GameObject&) {
         // The tree ends as it began, yet the mark must differ: a reader that compares marks has
         // to learn that something happened in between.
         leaf.SetActive(false);
         leaf.SetActive(true);
       },
       true},
      {"component added", [](World&, GameObject&, GameObject& leaf, GameObject&) { leaf.AddComponent<Plain>(); }, true},
      {"component disabled",
       [](World&, GameObject&, GameObject& leaf, GameObject&) { leaf.GetComponent<Plain>()->SetEnabled(false); }, true},
      {"component destroyed",
       [](World& w, GameObject&, GameObject& leaf, GameObject&) { w.Destroy(leaf.GetComponent<Plain>()); }, true},
      {"child made", [](World& w, GameObject&, GameObject& leaf, GameObject&) { w.CreateObject("New", &leaf.transform()); },
       true},
      {"leaf destroyed", [](World& w, GameObject&, GameObject& leaf, GameObject&) { w.Destroy(&leaf); }, true},
      {"leaf moved out", [](World&, GameObject&, GameObject& leaf, GameObject&) { leaf.transform().SetParent(nullptr); },
       true},
      {"other tree moved in",
       [](World&, GameObject&, GameObject& leaf, GameObject& other) { other.transform().SetParent(&leaf.transform()); },
       true},
      {"already off switched off",
       [](World&, GameObject& root, GameObject&, GameObject&) { root.transform().GetChild(1)->gameObject().SetActive(false); },
       false},
      {"other tree changed", [](World&, GameObject&, GameObject&, GameObject& other) { other.SetActive(false); }, false},
      {"leaf moved and renamed",
       [](World&, GameObject&, GameObject& leaf, GameObject&) {
         // Position and name are plain values, not part of the tree's shape, so writing them
         // leaves the mark alone.
         leaf.transform().localPosition = {1, 2, 3};
         leaf.name = "Moved";
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::HeadlessWorld h;
    World& w = h.world();
    GameObject& root = w.CreateObject("Root");
    GameObject& middle = w.CreateObject("Middle", &root.transform());
    GameObject& leaf = w.CreateObject("Leaf", &middle.transform());
    leaf.AddComponent<Plain>();
    // Becomes the root's child 1, after Middle at 0, which the case that switches off an inactive
    // object relies on.
    w.CreateObject("Off", &root.transform()).SetActive(false);
    GameObject& other = w.CreateObject("Other");
    // Lets the effects of building the tree pass, so that they don't count as the case's change.
    h.RunFrames(2);
    const std::uint64_t before = root.changeMark();
    c.change(w, root, leaf, other);
    // Destroy takes effect during a frame, so the mark is read after some. In the cases that must
    // not move it, these frames also show that running alone doesn't.
    h.RunFrames(2);
    EXPECT_EQ(root.changeMark() != before, c.moves);
  }
}

}  // namespace
