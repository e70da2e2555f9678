#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Time.h"

namespace engine {

class Component;
struct RoutineSlot;

// A timed routine: a coroutine returning Routine. Start it with Component::StartCoroutine, or
// co_await it from another routine to run it nested (the caller resumes when it ends).
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineSlot* slot = nullptr;
    std::coroutine_handle<> continuation;
    // The object whose member this routine is, when it is one: a routine of one component
    // run by another ends when its own component goes, instead of resuming into freed memory.
    std::shared_ptr<Object*> self;
    Handle caller;  // the routine awaiting this one, when nested

    promise_type() = default;
    template <class Self, class... Args>
      requires std::is_base_of_v<Object, std::remove_cvref_t<Self>>
    explicit promise_type(Self& s, Args&&...) : self(s.AliveCell()) {}

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& other) noexcept : h_(std::exchange(other.h_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaited from another routine: runs nested in the caller's slot.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  Handle Release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

struct RoutineHandle {
  int id = 0;
  bool valid() const { return id != 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until };

struct RoutineSlot {
  int id = 0;
  Component* owner = nullptr;
  std::shared_ptr<Object*> ownerCell;
  Routine::Handle root;
  std::coroutine_handle<> leaf;
  Routine::Handle waiting;  // the innermost routine, suspended at its wait
  const TimeState* time = nullptr;
  WaitKind wait = WaitKind::None;
  double resumeAt = 0;
  std::function<bool()> until;
  std::uint64_t waitFrame = 0;
  std::uint64_t waitEndOfFrameSerial = 0;
  bool running = false;
  bool done = false;
  bool cancelled = false;

  void SetWait(WaitKind kind, std::coroutine_handle<> h);
  void SetWait(WaitKind kind, Routine::Handle h);
  // False once the object of any routine in the nest is gone.
  bool SelvesAlive() const;
};

// Awaitables. Each suspends the routine; the scheduler resumes it on the right frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes on the first frame whose scaled time has reached the wait's end (never the same frame).
struct WaitForSeconds {
  double seconds = 0;
  explicit WaitForSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  double seconds = 0;
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes after this frame's LateUpdate (the next frame's, when awaited at the end of a frame).
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Tested once a frame from the next frame on.
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

// Tells a routine which component runs it, without waiting: `RunningOwner who; co_await who;`.
// A routine of one component started by another reports the one that started it.
struct RunningOwner {
  std::shared_ptr<Object*> owner;  // reads null once that component is gone
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h) noexcept {
    if (h.promise().slot) owner = h.promise().slot->ownerCell;
    return false;
  }
  void await_resume() const noexcept {}
};

// Runs every routine of a world. Owned by the World.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const TimeState& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  int Count() const;
  // A routine is running now (the caller is inside one).
  bool Resuming() const { return depth_ > 0; }

  void StepFrame();       // after Update: next-frame, seconds and until waits
  void StepEndOfFrame();  // after LateUpdate

 private:
  void Resume(RoutineSlot& slot);
  void Cancel(RoutineSlot& slot);
  RoutineSlot* Find(int id) const;
  // Ended slots stay until a frame step, or until they are half of all: stopping one
  // component's routines costs those routines, not every slot of the world.
  void SweepIfWorth();
  void Sweep();
  static void Kill(RoutineSlot& slot);

  const TimeState& time_;
  std::vector<std::unique_ptr<RoutineSlot>> slots_;  // in start order, so by rising id
  std::unordered_map<const Component*, std::vector<RoutineSlot*>> byOwner_;
  size_t ended_ = 0;  // slots ended outside a frame step since the last sweep
  int nextId_ = 1;
  int depth_ = 0;
  int holding_ = 0;
};

}  // namespace engine
