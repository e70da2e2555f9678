/*
 * Runs coroutines in steps tied to the frame. Start gives a routine a slot and runs it at once to
 * its first wait; the awaiter records in the slot what it waits for and which coroutine to resume,
 * and StepFrame or StepEndOfFrame resumes it when due. A routine awaiting another shares its slot,
 * so the whole chain waits and stops as one. Stopping destroys the coroutine at once unless it is
 * running; the slot itself stays until Sweep, which SweepIfWorth holds back while slots are walked
 * or a routine runs.
 */
#include "platform/engine/Routine.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"

namespace engine {

// A nested routine hands control straight back to its caller. The outermost one marks the slot
// done and returns to Resume; its frame stays suspended until Kill destroys it.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.continuation) return p.continuation;
  if (p.slot) p.slot->done = true;
  return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (h_) h_.destroy();
    h_ = std::exchange(other.h_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

// The child borrows the caller's slot and starts at once; continuation brings control back, while
// caller lets SelvesAlive walk up the chain.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  h_.promise().slot = parent.promise().slot;
  h_.promise().continuation = parent;
  h_.promise().caller = parent;
  return h_;
}

void RoutineSlot::SetWait(WaitKind kind, std::coroutine_handle<> h) {
  wait = kind;
  leaf = h;
  waiting = {};
  waitFrame = time->frameCount;
  waitEndOfFrameSerial = time->endOfFrameSerial;
}

void RoutineSlot::SetWait(WaitKind kind, Routine::Handle h) {
  SetWait(kind, std::coroutine_handle<>(h));
  waiting = h;
}

// Walks from the innermost waiting routine up through its callers; one dead self fails the chain.
// A routine without a self cell does not count as dead.
bool RoutineSlot::SelvesAlive() const {
  for (Routine::Handle h = waiting; h; h = h.promise().caller) {
    const auto& self = h.promise().self;
    if (self && !*self) return false;
  }
  return true;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().slot->SetWait(WaitKind::NextFrame, h);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto* slot = h.promise().slot;
  slot->SetWait(WaitKind::Seconds, h);
  slot->resumeAt = slot->time->time + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
  auto* slot = h.promise().slot;
  slot->SetWait(WaitKind::SecondsRealtime, h);
  slot->resumeAt = slot->time->unscaledTime + seconds;
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().slot->SetWait(WaitKind::EndOfFrame, h);
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
  auto* slot = h.promise().slot;
  slot->SetWait(WaitKind::Until, h);
  slot->until = predicate;
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& slot : slots_) Kill(*slot);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  auto handle = routine.Release();
  if (!handle) return {};
  auto slot = std::make_unique<RoutineSlot>();
  slot->id = nextId_++;
  slot->owner = &owner;
  slot->ownerCell = owner.AliveCell();
  slot->root = handle;
  slot->leaf = handle;
  slot->time = &time_;
  handle.promise().slot = slot.get();
  // The slot is heap-held, so this reference survives slots_ growing when the routine starts
  // others.
  RoutineSlot& ref = *slot;
  slots_.push_back(std::move(slot));
  byOwner_[&owner].push_back(&ref);
  const RoutineHandle result{ref.id};
  Resume(ref);
  if (ref.done) ++ended_;
  SweepIfWorth();
  return result;
}

void RoutineScheduler::Resume(RoutineSlot& slot) {
  slot.wait = WaitKind::None;
  slot.until = nullptr;
  slot.running = true;
  ++depth_;
  slot.leaf.resume();
  --depth_;
  slot.running = false;
}

void RoutineScheduler::Kill(RoutineSlot& slot) {
  if (slot.root) {
    // Emptied before the destroy, since a local's destructor may stop this same routine again.
    auto root = std::exchange(slot.root, {});
    root.destroy();
  }
  slot.done = true;
}

void RoutineScheduler::Cancel(RoutineSlot& slot) {
  if (slot.done || slot.cancelled) return;
  slot.cancelled = true;
  // A running coroutine must not be destroyed under itself; the mark leaves it to Sweep once it
  // has suspended.
  if (!slot.running) Kill(slot);
  ++ended_;
}

RoutineSlot* RoutineScheduler::Find(int id) const {
  // Ids rise with each Start and erasing keeps the order, so slots_ stays sorted by id.
  auto it = std::lower_bound(slots_.begin(), slots_.end(), id, [](const auto& s, int v) { return s->id < v; });
  return it != slots_.end() && (*it)->id == id ? it->get() : nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (RoutineSlot* slot = Find(handle.id)) Cancel(*slot);
  SweepIfWorth();
}

void RoutineScheduler::StopAll(const Component* owner) {
  auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return;
  // A dying routine's locals may start or stop routines: no sweep meanwhile, and by index, as
  // the list may grow.
  ++holding_;
  auto& list = it->second;
  for (size_t i = 0; i < list.size(); ++i) Cancel(*list[i]);
  --holding_;
  SweepIfWorth();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  const RoutineSlot* s = Find(handle.id);
  return s && !s->done && !s->cancelled;
}

int RoutineScheduler::Count() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(),
                                        [](const auto& s) { return !s->done && !s->cancelled; }));
}

namespace {
bool OwnerBlocked(RoutineSlot& slot) {
  // Tested before owner is dereferenced below, as a destroyed owner leaves that pointer dangling.
  if (!slot.ownerCell || !*slot.ownerCell) return true;
  if (!slot.SelvesAlive()) {
    slot.cancelled = true;  // swept at the end of the step
    return true;
  }
  return slot.owner->gameObject().IsPendingDestroy();
}
}  // namespace

void RoutineScheduler::StepFrame() {
  ++depth_;
  for (size_t i = 0; i < slots_.size(); ++i) {
    RoutineSlot& slot = *slots_[i];
    if (slot.done || slot.cancelled || slot.running || OwnerBlocked(slot)) continue;
    // A wait begun in frame 10 is first tested in frame 11, however short it is.
    if (slot.waitFrame >= time_.frameCount) continue;
    bool ready = false;
    switch (slot.wait) {
      case WaitKind::NextFrame: ready = true; break;
      // The slack lets a time that rounds just short of resumeAt, such as 0.9999999999 against 1,
      // count as reached.
      case WaitKind::Seconds: ready = time_.time + 1e-9 >= slot.resumeAt; break;
      case WaitKind::SecondsRealtime: ready = time_.unscaledTime + 1e-9 >= slot.resumeAt; break;
      case WaitKind::Until: ready = !slot.until || slot.until(); break;
      case WaitKind::EndOfFrame:
      case WaitKind::None: break;
    }
    // The predicate may have stopped this routine.
    if (ready && !slot.done && !slot.cancelled) Resume(slot);
  }
  --depth_;
  Sweep();
}

void RoutineScheduler::StepEndOfFrame() {
  ++depth_;
  for (size_t i = 0; i < slots_.size(); ++i) {
    RoutineSlot& slot = *slots_[i];
    if (slot.done || slot.cancelled || slot.running || OwnerBlocked(slot)) continue;
    if (slot.wait != WaitKind::EndOfFrame) continue;
    // A wait recorded at serial 4 is due once the serial reaches 5, so one begun during this step
    // does not end within it.
    if (slot.waitEndOfFrameSerial >= time_.endOfFrameSerial) continue;
    Resume(slot);
  }
  --depth_;
  Sweep();
}

void RoutineScheduler::SweepIfWorth() {
  // With 10 slots the sixth ending triggers a sweep, which spreads its cost over many endings.
  if (depth_ == 0 && holding_ == 0 && ended_ * 2 > slots_.size()) Sweep();
}

void RoutineScheduler::Sweep() {
  ended_ = 0;
  for (auto& slot : slots_) {
    if ((slot->done || slot->cancelled) && !slot->running) Kill(*slot);
  }
  // The owners' lists hold raw pointers, so slots are unlinked there before they are freed.
  for (const auto& slot : slots_) {
    if (!slot->done || slot->running) continue;
    auto it = byOwner_.find(slot->owner);
    if (it == byOwner_.end()) continue;
    std::erase(it->second, slot.get());
    if (it->second.empty()) byOwner_.erase(it);
  }
  std::erase_if(slots_, [](const auto& s) { return s->done && !s->running; });
}

}  // namespace engine
