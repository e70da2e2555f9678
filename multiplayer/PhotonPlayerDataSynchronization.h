#pragma once
#include "frame/PersistentManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// A multiplayer manager made by the start-up: the players' records shared in a room.
class PhotonPlayerDataSynchronization : public engine::Component {
 public:
  static inline engine::Ref<PhotonPlayerDataSynchronization> Instance;

  void Awake() override { ClaimPersistentInstance(Instance, *this); }
};
