/*
 * Runs the driving screen of a multiplayer match on top of DrivingScreen. Enabling it starts room
 * listening, driving and the chat binding; disabling it ends listening and driving. The overrides
 * hand the own car and camera preset over from PhotonOnJoined, which holds them for the match.
 * Update marks who is speaking, and room events keep the player list and mute lists in step with
 * who is present.
 */
#include "multiplayer/UIPhotonGamePlay.h"

#include <string>

#include "frame/AppValueFlags.h"
#include "multiplayer/PhotonChatManager.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "multiplayer/PhotonMyVoiceManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/PhotonVehicleManager.h"
#include "multiplayer/UIPlayerListPrefab.h"
#include "platform/engine/Log.h"
#include "platform/rooms/RoomService.h"
#include "platform/voice/Recorder.h"
#include "platform/voice/VoicePlayer.h"

void UIPhotonGamePlay::Awake() { Instance = this; }

void UIPhotonGamePlay::OnEnable() {
  listening_.Start(*this);
  BeginDriving();
  BindChat();
}

void UIPhotonGamePlay::Start() {
  UIUpdate();
  // The pause flag is cleared when this screen starts, so returning from the pause menu resumes
  // play.
  if (AppValueFlags* values = AppValueFlags::Held()) values->GAMEPAUSEACTIVE = false;
}

void UIPhotonGamePlay::Update() {
  DrivingScreen::Update();
  // A speaking player's row shows the voice mark; the own row while its voice goes out.
  engine::GameObject* content = PlayerListContent.get();
  PhotonMyVoiceManager* voices = PhotonMyVoiceManager::Instance.get();
  rooms::RoomClient* client = rooms::InstalledClient();
  // The base update has already run by this point, so a missing list, voice manager or room client
  // costs only the speaking marks.
  if (!content || !voices || !client) return;
  const voice::VoicePlayer* heard = voices->gameObject().GetComponent<voice::VoicePlayer>();
  const voice::Recorder* sent = voices->recorder.get();
  for (engine::Transform* child : content->transform().Children()) {
    auto* row = child->gameObject().GetComponent<UIPlayerListPrefab>();
    engine::GameObject* mark = row ? row->PlayerSpeakingMark.get() : nullptr;
    if (!mark) continue;
    // The own row follows the recorder, since it asks what is being sent; other rows ask the voice
    // player about their actor number. Where the recorder or voice player is missing, the mark
    // goes off.
    const bool speaking = row->ActorNumber == client->LocalActor() ? sent && sent->Sending()
                                                                   : heard && heard->Speaking(row->ActorNumber);
    // Set only on a change, as this runs for every row on each update.
    if (mark->activeSelf() != speaking) mark->SetActive(speaking);
  }
}

void UIPhotonGamePlay::OnDisable() {
  listening_.Stop(*this);
  EndDriving();
}

void UIPhotonGamePlay::UIUpdate() {
  SetUpControls();
  UpdateUIPhoton();
}

// The scene counts as ready once PhotonOnJoined has an instance; the own car may still be null
// then.
bool UIPhotonGamePlay::SceneReady() const { return static_cast<bool>(PhotonOnJoined::Instance); }

engine::GameObject* UIPhotonGamePlay::OwnCarObject() const {
  const PhotonOnJoined* joined = PhotonOnJoined::Instance.get();
  return joined ? joined->currentVehicleData.VehiclePrefab.get() : nullptr;
}

// Returns a pointer into PhotonOnJoined, so writing through it changes the shared index itself. It
// is valid only while that object lives, and null without it.
int* UIPhotonGamePlay::CameraPresetIndex() const {
  PhotonOnJoined* joined = PhotonOnJoined::Instance.get();
  return joined ? &joined->CameraModeIndex : nullptr;
}

void UIPhotonGamePlay::SetHornButton(bool active) {
  const PhotonOnJoined* joined = PhotonOnJoined::Instance.get();
  if (PhotonVehicleManager* car = joined ? joined->currentVehicleData.photonVehicleManager.get() : nullptr) {
    // The horn state travels as text, "1" for pressed and "0" for released, and goes through the
    // own car's PhotonVehicleManager.
    car->SetHorn(active ? "1" : "0");
  }
}

void UIPhotonGamePlay::BindChat() {
  PhotonChatManager* chat = PhotonChatManager::Instance.get();
  if (!chat) return;
  // The chat manager is a separate object, so it is given this screen's text and scroll view
  // before it is asked to fill them.
  chat->CurrentChannelText = CurrentChannelText;
  chat->ChatScrollView = ChatScrollView;
  chat->ChatFirstUpdateText();
}

void UIPhotonGamePlay::OnPlayerLeft(const rooms::RoomPlayer& player) {
  if (PhotonOnJoined* joined = PhotonOnJoined::Instance.get()) {
    // Both mute lists hold actor numbers. The leaver is removed from them before the list view is
    // rebuilt, so no entry stays behind for someone no longer in the room.
    std::erase(joined->MuteVoicePlayers, player.actor);
    std::erase(joined->MuteChatPlayers, player.actor);
  }
  UpdatePlayerListView();
}

void UIPhotonGamePlay::OnDisconnected(rooms::DisconnectCause cause) {
  // None is ignored, so only a real disconnect makes the multiplayer manager leave the match.
  if (cause == rooms::DisconnectCause::None) return;
  engine::Log::Info(std::string("OnDisconnected -> UIPhotonGamePlay -> ").append(rooms::DisconnectCauseName(cause)));
  if (PhotonMultiplayerManager* photon = PhotonMultiplayerManager::Instance.get()) photon->DisconnectInternetLeaveGamePlay();
}
