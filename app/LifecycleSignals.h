#pragma once
#include <functional>

namespace engine {
class World;
}

namespace app {

// Job control and termination from the terminal. The handlers only note the signal; the
// frame loop hands it to the world between frames through Deliver. One instance at a time:
// it installs the handlers and puts the earlier ones back when it goes.
class LifecycleSignals {
 public:
  // stopProcess really stops the process after the pause notice went out; it returns once the
  // process is continued. The default raises SIGTSTP with its default action.
  explicit LifecycleSignals(std::function<void()> stopProcess = {});
  ~LifecycleSignals();
  LifecycleSignals(const LifecycleSignals&) = delete;
  LifecycleSignals& operator=(const LifecycleSignals&) = delete;

  // A stop (SIGTSTP): the pause notice, then the stop. A continue (SIGCONT) after a pause:
  // the resume notice.
  void Deliver(engine::World& world);
  // SIGINT or SIGTERM arrived: the game should end (quit notice, teardown). 0 when none.
  int quitSignal() const;

 private:
  std::function<void()> stopProcess_;
  bool paused_ = false;
};

}  // namespace app
