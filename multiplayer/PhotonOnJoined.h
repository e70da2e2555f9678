#pragma once
#include "frame/PersistentManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// A multiplayer manager made by the start-up: the match record, the maps and modes, and the match set-up.
class PhotonOnJoined : public engine::Component {
 public:
  static inline engine::Ref<PhotonOnJoined> Instance;

  void Awake() override { ClaimPersistentInstance(Instance, *this); }
};
