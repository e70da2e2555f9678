#pragma once
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace engine {

// The process's one installed implementation of a service interface, which the app or a test
// replaces with Install(). `Fallback` is what an empty slot holds, at start and after
// Install(nullptr); void leaves it empty.
template <typename Service, typename Fallback = void>
class ServiceSlot {
 public:
  static std::shared_ptr<Service> Installed() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.service;
  }

  // Only for a slot with a fallback, which is never empty.
  static Service& Get() {
    static_assert(!std::is_void_v<Fallback>, "a slot without a fallback can be empty");
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return *state.service;
  }

  static void Install(std::shared_ptr<Service> service) {
    if (!service) service = Make();
    std::shared_ptr<Service> old;
    {
      State& state = TheState();
      std::lock_guard lock(state.mutex);
      old = std::exchange(state.service, std::move(service));
    }
    // The old one may wait for its own threads as it goes: outside the lock.
    old.reset();
  }

 private:
  struct State {
    std::mutex mutex;
    std::shared_ptr<Service> service = Make();
  };

  static std::shared_ptr<Service> Make() {
    if constexpr (std::is_void_v<Fallback>) {
      return nullptr;
    } else {
      return std::make_shared<Fallback>();
    }
  }

  static State& TheState() {
    static State state;
    return state;
  }
};

}  // namespace engine
