#include "platform/engine/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> callback) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(callback));
}

int MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(pending_);
  }
  for (auto& cb : batch) {
    if (cb) cb();
  }
  return static_cast<int>(batch.size());
}

int MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(pending_.size());
}

MainThreadPoster MainThreadQueue::Poster() { return MainThreadPoster(weak_from_this()); }

bool MainThreadPoster::Post(std::function<void()> callback) const {
  // Held for the post only; the world may drop its share at any time after.
  const std::shared_ptr<MainThreadQueue> queue = queue_.lock();
  if (!queue) return false;
  queue->Post(std::move(callback));
  return true;
}

}  // namespace engine
