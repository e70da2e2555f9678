#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

// One worker thread running jobs one after another, in the order they were pushed. Going away
// drops the jobs not yet started and waits for the one running. Clients that answer later pass
// their answers to the main thread themselves (MainThreadPoster).
class WorkerQueue {
 public:
  WorkerQueue();
  ~WorkerQueue();
  WorkerQueue(const WorkerQueue&) = delete;
  WorkerQueue& operator=(const WorkerQueue&) = delete;

  void Push(std::function<void()> job);
  // Blocks until every job pushed so far has run, at most `limit`; false when it ran out first.
  bool WaitIdle(std::chrono::milliseconds limit);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace engine
