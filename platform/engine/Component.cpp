/*
 * Switches components on and off and passes their routines to the world's scheduler.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  owner_->MarkChanged();
  World& w = world();
  if (value) {
    // Before Awake, or under an inactive or dead object, only the flag changes; the live_ test
    // prevents a second activation.
    if (awoken_ && !live_ && owner_->activeInHierarchy() && !owner_->dead_) w.GoLive(*this);
  } else if (live_) {
    w.GoDormant(*this);
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!owner_->activeInHierarchy() || owner_->IsPendingDestroy()) {
    Log::Warning("Coroutine couldn't be started because the game object '" + owner_->name + "' is inactive");
    // The empty handle tells that nothing was started; the routine is dropped.
    return {};
  }
  return world().routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { world().routines().Stop(handle); }

void Component::StopAllCoroutines() { world().routines().StopAll(this); }

}  // namespace engine
