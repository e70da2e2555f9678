#pragma once
#include "frame/PersistentManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// A multiplayer manager made by the start-up: the load handshake and the kick.
class PhotonPlayerNetwork : public engine::Component {
 public:
  static inline engine::Ref<PhotonPlayerNetwork> Instance;

  void Awake() override { ClaimPersistentInstance(Instance, *this); }
};
