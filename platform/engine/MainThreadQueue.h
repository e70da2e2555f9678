#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Answers of services that reply later are posted here (from any thread) and run on the main
// thread during the frame, never inside the call that asked.
class MainThreadQueue {
 public:
  void Post(std::function<void()> callback);
  // Runs what was posted before this call; what those callbacks post waits for the next drain.
  int Drain();
  int Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine
