#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/World.h"

// The wake step every persistent manager shares: the first one becomes Instance, a later copy
// (from a later load of the menu scene) removes its own object at the end of the frame. Either
// way the object is kept across scene loads, and the copy still finishes its own wake step.
// True when this object is the live Instance.
template <class T>
bool ClaimPersistentInstance(engine::Ref<T>& instance, T& self) {
  bool live = true;
  if (!instance) {
    instance = &self;
  } else if (instance.get() != &self) {
    self.world().Destroy(&self.gameObject());
    live = false;
  }
  self.world().DontDestroyOnLoad(self.gameObject());
  return live;
}
