#pragma once
#include <map>
#include <string>
#include <vector>

#include "frame/GUISkin.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/rooms/RoomClient.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

// The room browser (screen 20): the open rooms of the room cache, filtered by a search text,
// map, mode and lock, with create, join, random join and the password popup for locked rooms.
class UIPhotonShowRoom : public engine::Component, private rooms::RoomListener {
 public:
  // The network status line of the browser and the lobby.
  static std::string NetworkInfo(bool connected, int ping, int onlinePlayers);

  GUISkin gUISkin;
  engine::Ref<ui::Text> RoomListText, RoomSearchInputFieldPlaceholder, RandomRoomText, JoinRoomText;
  engine::Ref<ui::Text> FilterRoomNameText, ClearAllFilterText, CreateText, RoomText;
  engine::Ref<ui::Text> NetworkInfoText;
  engine::Ref<engine::GameObject> RoomListContent;
  engine::Ref<engine::GameObject> FilterMapContent, FilterModeContent, FilterSettingsContent;
  engine::Prefab UIPhotonRoomPrefab;
  engine::Prefab FilterRoomMapPrefab, FilterRoomModePrefab, FilterRoomSettingsPrefab;
  engine::Ref<ui::InputField> RoomSearchInputField;
  std::string SelectedRoomID;
  engine::RoutineHandle RoomListLoop;
  std::map<int, int> FilterMapSelect;
  std::map<std::string, std::string> FilterModeSelect;
  bool FilterPasswordRoomShow = false;
  bool RoomCreating = false;
  bool RoomJoining = false;
  std::vector<engine::Ref<engine::GameObject>> RoomPoolListGameobjects;
  int PoolSize = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  void UIUpdate();
  void SetLanguage();
  void UpdateFilterContens();
  void SetCreateRoom();
  void SetJoinRoomButton();
  void SetRandomRoomButton();
  void SearchRoom();
  void SetFilterMap(int mapBuildIndex);
  void SetFilterMode(const std::string& ModeID);
  void SetFilterSettings();
  void SetClearAllFilter();
  void RoomButtonsAddListener(const std::string& roomId, bool locked, engine::Ref<engine::GameObject> highlight);
  void PasswordRoomPopup(const std::string& roomId, engine::Ref<engine::GameObject> popup);
  // Back to the main menu, with the garage's car shown again; the room service stays connected.
  void BackButton();

  engine::Routine CreateAndUpdateRoomsLists();
  engine::Routine CheckInRoom();
  engine::Routine CheckPhotonSceneLoadStart();
  // How long a joiner of a started room waits on the loading screen for the match to load.
  static constexpr double kMatchWaitSeconds = 10.0;

 private:
  void GrowPool();
  void FillRows();
  void OnJoinedRoom() override;
  void OnCreateRoomFailed(rooms::RoomError, const std::string&) override { RoomCreating = false; }
  void OnJoinRoomFailed(rooms::RoomError error, const std::string&) override;
  void OnDisconnected(rooms::DisconnectCause cause) override;
  void OnRoomListUpdate(const std::vector<rooms::RoomInfo>&) override { GrowPool(); }
};
