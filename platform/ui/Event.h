#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace ui {

// A list of listeners called in the order they were added. Widgets raise their events
// through it, and the design binds the operations of screens to it.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) {
    if (listener) listeners_.push_back({nullptr, std::move(listener), false});
  }
  // Bound to an object: skipped once that object is destroyed, so a listener of a screen
  // that is gone is never called into freed memory.
  void AddListener(const engine::Object& target, Listener listener) {
    if (listener) listeners_.push_back({target.AliveCell(), std::move(listener), true});
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }

  // Listeners may add or remove listeners while it runs; those changes take effect from
  // the next call.
  void Invoke(Args... args) const {
    const auto snapshot = listeners_;
    for (const auto& entry : snapshot) {
      if (entry.bound && !(entry.target && *entry.target)) continue;
      entry.call(args...);
    }
  }

 private:
  struct Entry {
    std::shared_ptr<engine::Object*> target;
    Listener call;
    bool bound = false;
  };
  std::vector<Entry> listeners_;
};

}  // namespace ui
