#pragma once
#include <vector>

#include "frame/PersistentManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// A multiplayer manager made by the start-up: the match record, the maps and modes, and the match set-up.
class PhotonOnJoined : public engine::Component {
 public:
  static inline engine::Ref<PhotonOnJoined> Instance;

  // Actor numbers this player has muted; emptied by every leave.
  std::vector<int> MuteVoicePlayers;
  std::vector<int> MuteChatPlayers;

  void Awake() override { ClaimPersistentInstance(Instance, *this); }
};
