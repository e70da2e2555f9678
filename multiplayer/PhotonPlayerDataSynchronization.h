#pragma once
#include <map>
#include <optional>
#include <string>

#include "multiplayer/PlayerData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomService.h"

// A multiplayer manager made by the start-up: the players' records shared in a room. It
// listens to the room before any car does, so a record is in the map before a car hears of
// the same change.
class PhotonPlayerDataSynchronization : public engine::Component, private rooms::RoomListener {
 public:
  static inline engine::Ref<PhotonPlayerDataSynchronization> Instance;
  static constexpr const char* PLAYER_DATA = "pd";

  // Actor number to record; an empty entry: the player is in but its record has not come.
  // Absent while out of a room.
  std::optional<std::map<int, std::optional<PlayerData>>> playersDataDictionary;

  std::string GetMyPlayerData();
  void PublishPlayerData();
  // The record of a text, made safe; nothing for text that is not one.
  std::optional<PlayerData> CreatePlayerData(const std::string& text);
  void SynchronizationPlayersData();
  void UpdateSynchronizationPlayersData(const rooms::RoomPlayer& player, PlayerData data);
  const PlayerData* GetPlayersData(int actor) const;
  void SortDATA();

  void Awake() override { ClaimPersistentInstance(Instance, *this); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnJoinedRoom() override;
  void OnLeftRoom() override { playersDataDictionary.reset(); }
  void OnDisconnected(rooms::DisconnectCause) override { playersDataDictionary.reset(); }
  void OnPlayerEntered(const rooms::RoomPlayer& player) override;
  void OnPlayerLeft(const rooms::RoomPlayer& player) override;
  void OnPlayerPropertiesChanged(const rooms::RoomPlayer& player, const rooms::PropertyTable& changes) override;

  rooms::RoomListening listening_;
};
