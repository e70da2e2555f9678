#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/UIListDragController.h"
#include "platform/engine/World.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/UiHelpers.h"

namespace {

using testing_support::ChildNames;
using Names = std::vector<std::string>;

// A vertical list of three entries 100 units apart, each with its drag controller.
struct DragList {
  testing_support::HeadlessWorld h;
  engine::GameObject* list = nullptr;
  std::vector<UIListDragController*> drags;

  DragList() {
    list = &h.world().CreateObject("List");
    for (int i = 0; i < 3; ++i) {
      auto& entry = h.world().CreateObject("Entry" + std::to_string(i), &list->transform());
      entry.transform().localPosition = {5, -100.0f * static_cast<float>(i), 0};
      auto& drag = entry.AddComponent<UIListDragController>();
      drag.currentTransform = &entry;
      drags.push_back(&drag);
    }
  }
  UIListDragController& operator[](int entry) const { return *drags[static_cast<size_t>(entry)]; }
  float Height(int entry) const { return (*this)[entry].transform().position().y; }
  Names Order() const { return ChildNames(list); }
};

TEST(UIListDragControllerTest, DroppingCloseToANeighbourSwapsTheTwo) {
  // Distances are cut to whole units: 10.9 still swaps, 11 does not.
  struct Case {
    float pointerY;
    bool swaps;
  };
  for (const Case c : {Case{-89.1f, true}, Case{-110.9f, true}, Case{-89.0f, false}, Case{-111.0f, false}}) {
    DragList l;
    l[0].OnPointerDown();
    EXPECT_EQ(l[0].totalChild, 3);
    l[0].OnDrag({123, c.pointerY});
    l[0].OnPointerUp();
    EXPECT_EQ(l.Order(), c.swaps ? (Names{"Entry1", "Entry0", "Entry2"}) : (Names{"Entry0", "Entry1", "Entry2"}))
        << c.pointerY;
    EXPECT_FLOAT_EQ(l.Height(0), c.swaps ? -100 : 0) << c.pointerY;
    EXPECT_FLOAT_EQ(l.Height(1), c.swaps ? 0 : -100) << c.pointerY;
    // Only the height follows the pointer.
    EXPECT_FLOAT_EQ(l[0].transform().position().x, 5) << c.pointerY;
  }
}

TEST(UIListDragControllerTest, ReleasingBetweenEntriesReturnsToTheLastRestingPlace) {
  DragList l;
  l[0].OnPointerDown();
  l[0].OnDrag({0, -95});   // onto the second entry: swap
  l[0].OnDrag({0, -150});  // half-way to the third: no swap
  EXPECT_FLOAT_EQ(l.Height(0), -150);
  l[0].OnPointerUp();
  EXPECT_FLOAT_EQ(l.Height(0), -100);
  EXPECT_FLOAT_EQ(l.Height(1), 0);
  EXPECT_FLOAT_EQ(l.Height(2), -200);
  EXPECT_EQ(l.Order(), (Names{"Entry1", "Entry0", "Entry2"}));

  // Dragged on to the last entry, it swaps again from its new resting place.
  l[0].OnPointerDown();
  l[0].OnDrag({0, -198});
  l[0].OnPointerUp();
  EXPECT_FLOAT_EQ(l.Height(0), -200);
  EXPECT_FLOAT_EQ(l.Height(2), -100);
  EXPECT_EQ(l.Order(), (Names{"Entry1", "Entry2", "Entry0"}));
}

}  // namespace
