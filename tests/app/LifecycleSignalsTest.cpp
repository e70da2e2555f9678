/*
 * Raises real signals in the test process and checks that pause and resume reach the world's
 * lifecycle hook only through Deliver, while a termination signal is readable at once.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "app/LifecycleSignals.h"
#include "tests/support/HeadlessWorld.h"

namespace {

TEST(LifecycleSignalsTest, AStopPausesBeforeStoppingAContinueResumesAndATerminationIsKept) {
  testing_support::HeadlessWorld h;
  std::vector<std::string> seen;
  h.world().AddLifecycleHook([&](engine::LifecycleEvent e) {
    seen.push_back(e == engine::LifecycleEvent::Pause ? "pause" : e == engine::LifecycleEvent::Resume ? "resume" : "quit");
  });
  // Recording the stop instead of suspending keeps the process running to raise SIGCONT itself.
  app::LifecycleSignals signals([&] { seen.push_back("stopped"); });

  signals.Deliver(h.world());
  std::raise(SIGCONT);  // continued without a pause: nothing to resume
  signals.Deliver(h.world());
  EXPECT_TRUE(seen.empty());

  std::raise(SIGTSTP);
  EXPECT_TRUE(seen.empty());  // the handler only notes it
  signals.Deliver(h.world());
  std::raise(SIGCONT);
  signals.Deliver(h.world());
  EXPECT_EQ(seen, (std::vector<std::string>{"pause", "stopped", "resume"}));

  EXPECT_EQ(signals.quitSignal(), 0);
  // No Deliver is needed here: raise returns after the handler has run.
  std::raise(SIGTERM);
  EXPECT_EQ(signals.quitSignal(), SIGTERM);
}

}  // namespace
