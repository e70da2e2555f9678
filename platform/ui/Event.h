#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace ui {

// A list of listeners called in the order they were added. Widgets raise their events
// through it. The design's bindings (what a screen's layout wires to a control) are kept
// apart from listeners added by code: they run first, and RemoveAllListeners leaves them.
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

  void AddDesignBinding(const engine::Object& target, Listener listener) {
    if (listener) bindings_.push_back({target.AliveCell(), std::move(listener), true});
  }
  int DesignBindingCount() const { return static_cast<int>(bindings_.size()); }

  // Listeners may add or remove listeners while it runs; those changes take effect from
  // the next call.
  void Invoke(Args... args) const {
    const auto bindings = bindings_;
    const auto snapshot = listeners_;
    for (const auto* list : {&bindings, &snapshot}) {
      for (const auto& entry : *list) {
        if (entry.bound && !(entry.target && *entry.target)) continue;
        entry.call(args...);
      }
    }
  }

 private:
  struct Entry {
    std::shared_ptr<engine::Object*> target;
    Listener call;
    bool bound = false;
  };
  std::vector<Entry> bindings_;
  std::vector<Entry> listeners_;
};

}  // namespace ui
