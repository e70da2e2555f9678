/*
 * Follows room events while enabled and keeps the room browser, the lobby screen and the chat log
 * in step with them. Room list updates are merged by name, so rooms an update does not mention
 * stay cached.
 */
#include "multiplayer/PhotonUIManager.h"

#include "multiplayer/PhotonChatManager.h"
#include "multiplayer/UIPhotonInRoom.h"
#include "platform/rooms/RoomService.h"

void PhotonUIManager::OnEnable() {
  if (rooms::RoomService* service = rooms::RoomService::Installed()) service->Client().AddListener(this);
}

void PhotonUIManager::OnDisable() {
  if (rooms::RoomService* service = rooms::RoomService::Installed()) service->Client().RemoveListener(this);
}

void PhotonUIManager::UpdateCachedRoomList(const std::vector<rooms::RoomInfo>& roomList) {
  for (const rooms::RoomInfo& room : roomList) {
    if (room.open && room.visible && !room.removed) {
      cachedRoomList[room.name] = room;
    } else {
      // Erasing a name that was not cached is harmless.
      cachedRoomList.erase(room.name);
    }
  }
}

void PhotonUIManager::OnMasterChanged(const rooms::RoomPlayer& master) {
  UIPhotonInRoom* lobby = UIPhotonInRoom::Instance.get();
  // Only the new master's own lobby is rebuilt, and only while it is showing.
  if (master.isLocal && lobby && lobby->isActiveAndEnabled()) lobby->UIUpdate();
}

void PhotonUIManager::OnLeftRoom() {
  if (PhotonChatManager* chat = PhotonChatManager::Instance.get()) chat->chatMessages.clear();
}
