#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/rooms/RoomClient.h"

// A multiplayer manager made by the start-up: the browser's room map merged from every list
// update, the chat log cleared on leaving a room, and the lobby rebuilt for a new owner.
class PhotonUIManager : public engine::Component, private rooms::RoomListener {
 public:
  static inline engine::Ref<PhotonUIManager> Instance;

  // Every open, visible, listed room by name.
  std::map<std::string, rooms::RoomInfo> cachedRoomList;

  void Awake() override { ClaimPersistentInstance(Instance, *this); }
  void OnEnable() override;
  void OnDisable() override;

  // Adds or replaces what is open, visible and listed; takes out the rest. Merging the same
  // update twice leaves the same map.
  void UpdateCachedRoomList(const std::vector<rooms::RoomInfo>& roomList);

 private:
  void OnRoomListUpdate(const std::vector<rooms::RoomInfo>& roomList) override { UpdateCachedRoomList(roomList); }
  void OnJoinedLobby() override { cachedRoomList.clear(); }
  void OnLeftLobby() override { cachedRoomList.clear(); }
  void OnMasterChanged(const rooms::RoomPlayer& master) override;
  void OnLeftRoom() override;
};
