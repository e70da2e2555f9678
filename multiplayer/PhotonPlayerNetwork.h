#pragma once
#include "frame/PersistentManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/rooms/RoomValue.h"

// A multiplayer manager made by the start-up, on the fixed network view 999: the load handshake
// and the kick.
class PhotonPlayerNetwork : public engine::Component {
 public:
  static inline engine::Ref<PhotonPlayerNetwork> Instance;

  // The view has its number (once per process, at the first frame with a connection).
  bool Actived = false;

  void Awake() override { ClaimPersistentInstance(Instance, *this); }
  void Update() override;

  // Asks the player with this actor number to leave; nothing for a number not in the room.
  void SendKickPlayer(int actorNumber);
  // "KickPlayer" as received: obeyed only from the current master, by the named player.
  void KickPlayer(int sender, const rooms::Arguments& args);
};
