/*
 * Checks how ui::Event keeps its listener list: the order of calls, changes made while a call is
 * running, and a listener bound to an object that has been destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Event.h"
#include "tests/support/HeadlessWorld.h"

namespace {

TEST(EventTest, CallsListenersInOrderAndChangesDuringACallWaitForTheNext) {
  ui::Event<int> e;
  std::vector<std::string> calls;
  e.AddListener([&](int v) {
    calls.push_back(std::string("a").append(std::to_string(v)));
    // Added while Invoke(1) is running, so it misses that call, and RemoveAllListeners drops it
    // before Invoke(2) could reach it.
    e.AddListener([&](int w) { calls.push_back(std::string("late").append(std::to_string(w))); });
  });
  e.AddListener([&](int v) { calls.push_back(std::string("b").append(std::to_string(v))); });
  e.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
  e.RemoveAllListeners();
  e.Invoke(2);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(e.ListenerCount(), 0);
}

TEST(EventTest, AListenerBoundToADestroyedObjectIsSkipped) {
  testing_support::HeadlessWorld h;
  auto& screen = h.world().CreateObject("Screen");
  ui::Event<> e;
  int calls = 0;
  e.AddListener(screen, [&] { ++calls; });
  e.Invoke();
  h.world().Destroy(&screen);
  h.RunFrame();
  e.Invoke();
  EXPECT_EQ(calls, 1);
}

}  // namespace
