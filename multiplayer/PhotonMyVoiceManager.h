#pragma once
#include <map>
#include <optional>

#include "multiplayer/PhotonPlayerVoiceController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomService.h"
#include "platform/voice/Recorder.h"

// A multiplayer manager made by the start-up: when the local voice is sent (always, or while
// the talk button is held) and which players are heard.
class PhotonMyVoiceManager : public engine::Component, private rooms::RoomListener {
 public:
  static inline engine::Ref<PhotonMyVoiceManager> Instance;

  engine::Ref<voice::Recorder> recorder;
  bool PushToTalkActive = false;
  bool ButtonPressForPushToTalk = false;
  bool AllMuted = false;
  // Actor number to the speaker holder of its car; none while out of a room.
  std::optional<std::map<int, engine::Ref<PhotonPlayerVoiceController>>> photonPlayersVoiceControllerDictionary;

  void EnablePushToTalk();
  // Switches that player's speaker; true when it plays now (also when it has none yet).
  bool MuteSpecificPlayer(int playerActorNumber);
  void MuteSpeaker();
  void AllMutePlayers(bool active);
  void GetPlayersVoice();
  // Sets the speaker of a found holder: audible exactly when its actor is not muted.
  void ApplyMute(int actor);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnJoinedRoom() override;
  void OnPlayerEntered(const rooms::RoomPlayer&) override { GetPlayersVoice(); }
  void OnPlayerLeft(const rooms::RoomPlayer& player) override;
  void OnLeftRoom() override { photonPlayersVoiceControllerDictionary.reset(); }

  rooms::RoomListening listening_;
};
