#pragma once
#include <memory>
#include <string>

#include "driving/DrivingScreen.h"
#include "platform/engine/Asset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomService.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

// The match's driving screen (screen 23): the shared driving controls on the own car, and the
// room panels: players with their voice and chat mutes, the chat with its notice, push-to-talk.
// A new one is made for every opening: the match start and every return from the pause.
class UIPhotonGamePlay : public DrivingScreen, private rooms::RoomListener {
 public:
  static constexpr double kChatNotificationSeconds = 3;
  static inline engine::Ref<UIPhotonGamePlay> Instance;

  using Sprite = std::shared_ptr<const engine::Sprite>;

  // Player list.
  engine::Ref<engine::GameObject> PlayerListBG;
  engine::Ref<ui::Image> PlayerListButton;
  Sprite PlayerListActiveBG, PlayerListDeActiveBG;
  engine::Ref<engine::GameObject> PlayerListContent;
  engine::Prefab UIPlayerListGamePlayPrefab;
  Sprite PlayerSoundActiveBG, PlayerSoundDeActiveBG, PlayerChatActiveBG, PlayerChatDeActiveBG;
  // Chat.
  engine::Ref<engine::GameObject> ChatBG;
  engine::Ref<ui::Image> ChatButton;
  Sprite ChatActiveBG, ChatDeActiveBG;
  engine::Ref<ui::Text> CurrentChannelText;
  engine::Ref<ui::ScrollRect> ChatScrollView;
  engine::Ref<ui::InputField> ChatInputField;
  engine::Ref<ui::Text> ChatPlayerCountText, ChatRoomNameText;
  engine::Ref<engine::GameObject> ChatNotificationBG;
  engine::Ref<ui::Text> ChatNotificationText;
  engine::RoutineHandle ChatNotification{};
  // Voice.
  engine::Ref<ui::Image> VoiceButton;
  Sprite VoiceActiveBG, VoiceDeActiveBG;
  engine::Ref<engine::GameObject> VoiceButtonGameObject;
  engine::Ref<ui::Image> VoiceActivityButton;
  Sprite VoiceActivityActive, VoiceActivityDeActive;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void Update() override;

  void UIUpdate();
  void SetHornButton(bool active) override;

  // The room panels (UIPhotonGamePlayPanels.cpp).
  void UpdateUIPhoton();
  void UpdatePlayerListView();
  void MuteVoiceSpecificPlayer(int actorNumber);
  void MuteChatSpecificPlayer(int actorNumber);
  void SetPlayerListButton();
  void SetChatButton();
  void SendMessageButton();
  void SetChatNotificationShow(const std::string& text);
  engine::Routine ChatNotificationShow();
  void SetVoiceButtonPushToTalk(bool held);
  void SetEnablePushToTalk();

 protected:
  engine::GameObject* OwnCarObject() const override;
  int* CameraPresetIndex() const override;
  bool SceneReady() const override;
  UIPrefabNames PauseScreen() const override { return UIPrefabNames::UIPhotonGamePause; }

 private:
  // The chat log is drawn into this screen's panel.
  void BindChat();
  void OnPlayerEntered(const rooms::RoomPlayer&) override { UpdatePlayerListView(); }
  void OnPlayerLeft(const rooms::RoomPlayer& player) override;
  void OnPlayerPropertiesChanged(const rooms::RoomPlayer&, const rooms::PropertyTable&) override { UpdatePlayerListView(); }
  void OnMasterChanged(const rooms::RoomPlayer&) override { UpdatePlayerListView(); }
  void OnDisconnected(rooms::DisconnectCause cause) override;

  rooms::RoomListening listening_;
};
