/*
 * Sends pointer events to objects and checks what their components make of them: an EventTrigger
 * calls the entries of that kind, and a pedal button follows press and lift. Two further tests
 * check the order and lifetime of design bindings in ui::Event, and how a pivot moves the box of a
 * RectTransform.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/MyRCC_UIController.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using ui::EventTriggerType;

TEST(PointerEventsTest, EntriesAddedAtRunTimeHearTheirKindWithThePointAndCanMarkItUsed) {
  testing_support::HeadlessWorld h;
  auto& wheel = h.world().CreateObject("SteeringWheel");
  auto& trigger = wheel.AddComponent<ui::EventTrigger>();
  std::vector<std::string> heard;
  for (EventTriggerType type : {EventTriggerType::PointerDown, EventTriggerType::Drag, EventTriggerType::EndDrag}) {
    // type is captured by value because the loop variable is gone by the time the events are sent.
    trigger.AddEntry(type).callback.AddListener([&heard, type](ui::PointerEventData& e) {
      heard.push_back(std::to_string(static_cast<int>(type)) + "@" + std::to_string(static_cast<int>(e.position.x)));
      e.Use();
    });
  }
  int ups = 0;
  trigger.onPointerUp.AddListener([&] { ++ups; });

  ui::PointerEventData down{{10, 20}};
  EXPECT_TRUE(ui::SendPointerEvent(wheel, EventTriggerType::PointerDown, down));
  EXPECT_TRUE(down.used);
  EXPECT_TRUE(trigger.isPressed());
  ui::PointerEventData drag{{30, 20}};
  ui::SendPointerEvent(wheel, EventTriggerType::Drag, drag);
  ui::PointerEventData end{{30, 20}};
  ui::SendPointerEvent(wheel, EventTriggerType::EndDrag, end);
  ui::PointerEventData up{{30, 20}};
  // PointerUp has no entry, yet onPointerUp still runs and the pressed state ends.
  ui::SendPointerEvent(wheel, EventTriggerType::PointerUp, up);
  EXPECT_FALSE(up.used);  // no entry for the lift: nobody took it
  // Each item is the number of the kind, then x as a whole number: PointerDown is 0, Drag 2 and
  // EndDrag 3.
  EXPECT_EQ(heard, (std::vector<std::string>{"0@10", "2@30", "3@30"}));
  EXPECT_EQ(ups, 1);
  EXPECT_FALSE(trigger.isPressed());

  // An inactive object receives nothing, so the PointerDown entry stays silent and the list keeps
  // its three items.
  wheel.SetActive(false);
  ui::PointerEventData hidden{{1, 1}};
  EXPECT_FALSE(ui::SendPointerEvent(wheel, EventTriggerType::PointerDown, hidden));
  EXPECT_EQ(heard.size(), 3u);
}

TEST(PointerEventsTest, ThePedalButtonHearsPointerEventsOnItsObject) {
  testing_support::HeadlessWorld h;
  auto& gas = h.world().CreateObject("GasButton");
  auto& pedal = gas.AddComponent<vehicle::MyRCC_UIController>();
  ui::PointerEventData e;
  ui::SendPointerEvent(gas, EventTriggerType::PointerDown, e);
  EXPECT_TRUE(pedal.pressing);
  ui::SendPointerEvent(gas, EventTriggerType::PointerUp, e);
  EXPECT_FALSE(pedal.pressing);
}

TEST(EventTest, DesignBindingsRunFirstAndOutliveRemoveAllListeners) {
  testing_support::HeadlessWorld h;
  auto& screen = h.world().CreateObject("Screen");
  ui::Event<> e;
  std::string calls;
  e.AddListener([&] { calls += "code "; });
  // Added second but called first, and still called after RemoveAllListeners; it is counted apart
  // from the listeners.
  e.AddDesignBinding(screen, [&] { calls += "design "; });
  e.Invoke();
  e.RemoveAllListeners();
  e.Invoke();
  EXPECT_EQ(calls, "design code design ");
  EXPECT_EQ(e.ListenerCount(), 0);
  EXPECT_EQ(e.DesignBindingCount(), 1);
}

TEST(RectTransformTest, ThePivotPlacesTheBoxAroundThePosition) {
  testing_support::HeadlessWorld h;
  auto& rect = h.world().CreateObject("Joystick").AddComponent<ui::RectTransform>();
  rect.sizeDelta = {200, 100};
  rect.transform().localPosition = {300, 150, 0};
  EXPECT_EQ(rect.ScreenCenter(), (engine::Vector2{300, 150}));
  // With the pivot at 0, 0 the box starts at the position, so the centre lies half a size further
  // on: 300 + 100 and 150 + 50.
  rect.pivot = {0, 0};
  EXPECT_EQ(rect.ScreenCenter(), (engine::Vector2{400, 200}));
  EXPECT_EQ(rect.rect(), (engine::Rect{0, 0, 200, 100}));
  // The rectangle is measured from the pivot: x is -1 * 200 and y is -0.5 * 100, while the size
  // stays as it was.
  rect.pivot = {1, 0.5f};
  EXPECT_EQ(rect.rect(), (engine::Rect{-200, -50, 200, 100}));
}

}  // namespace
