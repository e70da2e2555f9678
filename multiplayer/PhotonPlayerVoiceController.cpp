/*
 * Marks a car's speaker object with the actor number of the car's owner, taken from the view on
 * the root object. Start then has the voice manager look over its speakers again.
 */
#include "multiplayer/PhotonPlayerVoiceController.h"

#include "multiplayer/PhotonMyVoiceManager.h"
#include "platform/voice/VoiceSpeaker.h"

void PhotonPlayerVoiceController::Awake() {
  if (auto* view = transform().root().gameObject().GetComponent<rooms::NetworkView>()) photonView = view;
}

void PhotonPlayerVoiceController::Start() {
  engine::GameObject* speaker = SpeakerGameobject.get();
  if (!speaker) return;
  auto* mark = speaker->GetComponent<voice::VoiceSpeaker>();
  // An existing mark is reused, so the object keeps a single one.
  if (!mark) mark = &speaker->AddComponent<voice::VoiceSpeaker>();
  mark->actor = OwnerActor();
  // A speaker found now takes the mute its player already has.
  if (PhotonMyVoiceManager* voices = PhotonMyVoiceManager::Instance.get()) voices->GetPlayersVoice();
}
