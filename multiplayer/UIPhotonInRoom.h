/*
 * Declares the lobby component, which listens to room events while it is enabled and keeps little
 * state of its own. Room settings and ready flags live in the room's properties and mutes in
 * PhotonOnJoined, so most methods either push an input there or redraw from there. UIUpdate picks
 * between the owner's and the others' half of the screen. The private flags record what has
 * already happened in this lobby, which decides whether inputs are written to the room or filled
 * from it.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frame/GUISkin.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/rooms/RoomClient.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

// The lobby (screen 21): the room's players with their ready marks, mute and kick buttons, the
// owner's room settings and start, the others' view of those settings, the chat and the leave.
class UIPhotonInRoom : public engine::Component, private rooms::RoomListener {
 public:
  // Set on every enable and left in place on disable, so a non-empty value does not prove the
  // lobby is open.
  static inline engine::Ref<UIPhotonInRoom> Instance;

  GUISkin gUISkin;
  engine::Ref<ui::Text> ChatEnterPlaceholder, SendText, RoomNamePlaceholder, PasswordText, PasswordPlaceholder;
  engine::Ref<ui::Text> SaveText, StartText, GameText, PlayerListText, LeftRoomText, ReadyText;
  // Lists, because the same word stands on more than one label, such as in both halves of the
  // screen.
  std::vector<engine::Ref<ui::Text>> RoomNameText, MapText, ModeText, PlayerCountText;
  engine::Ref<ui::Text> NetworkInfoText;
  // Values written by the poll from the room's properties, not translated captions.
  engine::Ref<ui::Text> GetRoomNameText, GetMapNameText, GetModeNameText, GetPlayerCountNameText;
  engine::Ref<ui::Text> CurrentChannelText;
  engine::Ref<ui::ScrollRect> ChatScrollView;
  // UIUpdate shows one of these and hides the other, depending on who owns the room.
  engine::Ref<engine::GameObject> MasterClientParent, ClientParent;
  // Shares its name with the row component's class, which therefore has to be written
  // ::UIPlayerListPrefab inside this class.
  engine::Prefab UIPlayerListPrefab;
  engine::Ref<engine::GameObject> PlayerListContent;
  engine::Ref<ui::InputField> ChatInputField, RoomNameInputField, PasswordInputField;
  engine::Ref<ui::Dropdown> MapDropdown, ModeDropdown, PlayerCountDropdown;
  engine::Ref<ui::Image> ReadyButtonImage, StartGameButtonImage;
  std::shared_ptr<const engine::Sprite> PlayerSoundActiveBG, PlayerSoundDeActiveBG;
  // The player's own choice. Start publishes the owner as ready without changing this value.
  bool MyPlayerReady = false;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  void UIUpdate();
  void SetLanguage();
  void UpdateDropdowns();
  void UpdatePlayerListView();
  void SetRoomProperties();
  void ReadyButton();
  void StartGameButton();
  // The row may be null when there is nothing to hide.
  void KickPlayer(int actorNumber, engine::GameObject* row);
  void MuteSpecificPlayer(int actorNumber);
  void SetLeftRoom();
  void SendMessageButton();
  void SetJoinOurDiscordBannerButton();
  bool CheckPlayersReady() const;
  engine::Routine UpdateGameSettingsForRoomProperties();

 private:
  void RestartPoll();
  void FillInputsFromRoom();
  void OnJoinedRoom() override;
  void OnPlayerEntered(const rooms::RoomPlayer&) override { UpdatePlayerListView(); }
  void OnPlayerLeft(const rooms::RoomPlayer&) override { UpdatePlayerListView(); }
  void OnPlayerPropertiesChanged(const rooms::RoomPlayer&, const rooms::PropertyTable&) override { UpdatePlayerListView(); }
  void OnRoomPropertiesChanged(const rooms::PropertyTable&) override;
  void OnDisconnected(rooms::DisconnectCause cause) override;

  // Held so that a running poll can be recognized and stopped before another starts.
  engine::RoutineHandle poll_;
  // The owner's password input was typed into in this lobby; until then a save keeps the
  // room's password, which the lobby never reads back.
  bool passwordTyped_ = false;
  // The password handler is already attached; it stays attached when the screen is disabled.
  bool watchingPassword_ = false;
  // Set at the end of Start. From then on UIUpdate loads the room's settings into the owner's
  // inputs before saving.
  bool started_ = false;
};
