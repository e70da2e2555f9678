#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadPoster;

// Answers of services that reply later are posted here (from any thread) and run on the main
// thread during the frame, never inside the call that asked. Its world owns it through a
// shared_ptr; a client that answers from another thread keeps a MainThreadPoster, never the
// queue itself, so a world that goes while a request is in flight is never written to.
class MainThreadQueue : public std::enable_shared_from_this<MainThreadQueue> {
 public:
  void Post(std::function<void()> callback);
  // Runs what was posted before this call; what those callbacks post waits for the next drain.
  int Drain();
  int Pending() const;
  // A handle for other threads; empty when this queue is not owned by a shared_ptr.
  MainThreadPoster Poster();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

// A weak handle on a main-thread queue, safe to copy to and use from any thread. A post to a
// queue that is gone (its world destroyed) is dropped: the callback is destroyed unrun, on the
// posting thread.
class MainThreadPoster {
 public:
  MainThreadPoster() = default;
  explicit MainThreadPoster(std::weak_ptr<MainThreadQueue> queue) : queue_(std::move(queue)) {}

  // False when the queue is gone and the callback was dropped.
  bool Post(std::function<void()> callback) const;
  bool Alive() const { return !queue_.expired(); }

 private:
  std::weak_ptr<MainThreadQueue> queue_;
};

}  // namespace engine
