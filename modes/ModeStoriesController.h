#pragma once
#include "frame/PersistentManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// The mission record holder.
class ModeStoriesController : public engine::Component {
 public:
  static inline engine::Ref<ModeStoriesController> Instance;

  void Awake() override { ClaimPersistentInstance(Instance, *this); }
};
