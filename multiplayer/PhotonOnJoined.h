#pragma once
#include <memory>
#include <string>
#include <vector>

#include "multiplayer/CurrentVehicleData.h"
#include "multiplayer/MultiplayerMaps.h"
#include "multiplayer/MultiplayerMaxPlayerCount.h"
#include "multiplayer/MultiplayerModes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/Routine.h"
#include "platform/hud/MinimapProfile.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomService.h"

// A multiplayer manager made by the start-up: the match record, the maps and modes, and the
// match set-up from the common start to the spawned car.
class PhotonOnJoined : public engine::Component, private rooms::RoomListener {
 public:
  static inline engine::Ref<PhotonOnJoined> Instance;

  std::vector<MultiplayerMaxPlayerCount> multiplayerMaxPlayerCount;
  std::vector<MultiplayerMaps> multiplayerMapList;
  MultiplayerModeSystem multiplayerModeSystem;
  CurrentVehicleData currentVehicleData;
  bool GameStartActive = false;
  bool GameSetupActive = false;
  int CameraModeIndex = 0;
  // Actor numbers this player has muted; emptied by every leave.
  std::vector<int> MuteVoicePlayers;
  std::vector<int> MuteChatPlayers;
  float GameStartCheckTime = 5;
  // How long the owner waits, once it has loaded the map, for the others to load: a member
  // still loading then is removed so that the rest can start. The room server gives the owner
  // as long, from its start, before another player takes the room on.
  float PlayerLoadWaitTime = 30;
  std::shared_ptr<const hud::MinimapProfile> mapProfileCity2;
  std::shared_ptr<const hud::MinimapProfile> mapProfileCity3;
  std::shared_ptr<const hud::MinimapProfile> mapProfile;

  // The set-up starter: from the countdown's end, or from the late join.
  void OnCountdownTimerIsExpired(bool fromCountdown = true);
  engine::Routine GameSetup();
  engine::Routine GameReset();
  // False when the room names no usable mode or map: the set-up then makes no car.
  bool UpdateGameSettings();
  engine::Routine UpdateScene();
  engine::Routine StartLoadVehicle();
  void UpdateVehiclePhysics();
  void RoomIsReady();
  void CheckMutedPlayers();
  bool CheckAllPlayerLoadedLevel() const;
  bool GetMuteVoicePlayers(int actor) const;
  bool GetMuteChatPlayers(int actor) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnSceneLoaded(int buildIndex);
  engine::Routine PlayerNumberFallback();
  engine::Routine RemoveUnloadedPlayers();
  // The master writes the common start once every player has loaded.
  void CheckStart();
  void EndSetupWithoutCar(const char* why);
  // True, having ended the set-up and given the sound back, once the room is left under it.
  bool SetupCutShort();
  void OnLeftRoom() override;
  void OnPlayerLeft(const rooms::RoomPlayer& gone) override;
  void OnMasterChanged(const rooms::RoomPlayer& master) override;
  void OnLoadLevel(int) override;
  // In the room's map, before its match has started.
  bool WaitingInMap() const;
  void ToastNotLoaded(const std::string& nickname) const;
  bool IsMap(int buildIndex) const;
  void BackToMenu();
  void OnPlayerPropertiesChanged(const rooms::RoomPlayer& player, const rooms::PropertyTable& changes) override;

  rooms::RoomListening listening_;
  int sceneHook_ = 0;
  engine::RoutineHandle fallback_{};
  engine::RoutineHandle loadWait_{};
  bool fallbackDue_ = false;
  // Game time when the room's map began to load here.
  double levelLoadBegan_ = 0;
  // Left the room before its match started, so a map scene has no one to play it.
  bool strandedOutOfRoom_ = false;
};
