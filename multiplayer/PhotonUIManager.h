#pragma once
#include "frame/PersistentManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// A multiplayer manager made by the start-up: the room-list cache.
class PhotonUIManager : public engine::Component {
 public:
  static inline engine::Ref<PhotonUIManager> Instance;

  void Awake() override { ClaimPersistentInstance(Instance, *this); }
};
