/*
 * Decides every frame whether the local recorder transmits, and keeps a map from actor number to
 * the speaker holder found in the scene, so that one player's sound can be switched alone. Joining
 * a room and each later entry refresh that map, and leaving the room drops it. The match state and
 * the list of muted actors are read from PhotonOnJoined, which calls MuteSpecificPlayer for its
 * muted actors once a match is ready.
 */
#include "multiplayer/PhotonMyVoiceManager.h"

#include <algorithm>

#include "frame/GameSettings.h"
#include "multiplayer/PhotonOnJoined.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"
#include "platform/rooms/RoomService.h"

namespace {
rooms::RoomClient* Room() { return rooms::InstalledClient(); }

audio::AudioSource* SpeakerSource(const PhotonPlayerVoiceController& holder) {
  engine::GameObject* speaker = holder.SpeakerGameobject.get();
  return speaker ? speaker->GetComponent<audio::AudioSource>() : nullptr;
}

// Voice is the match's: nothing goes out from a room's lobby, the map's loading or the set-up.
bool InMatch() {
  const PhotonOnJoined* joined = PhotonOnJoined::Instance.get();
  const rooms::RoomClient* room = Room();
  // Both flags are needed: a late join sets GameStartActive before its set-up has run, so
  // GameSetupActive is what keeps the voice back until the car is there.
  return joined && joined->GameStartActive && !joined->GameSetupActive && room && room->InRoom();
}

bool Muted(int actor) {
  const PhotonOnJoined* joined = PhotonOnJoined::Instance.get();
  return joined && std::find(joined->MuteVoicePlayers.begin(), joined->MuteVoicePlayers.end(), actor) !=
                       joined->MuteVoicePlayers.end();
}
}  // namespace

void PhotonMyVoiceManager::Awake() {
  if (!ClaimPersistentInstance(Instance, *this)) return;
  recorder = gameObject().GetComponent<voice::Recorder>();
  if (recorder) recorder->SetInput(GameSettings::Get("VoiceInput"));
}

void PhotonMyVoiceManager::OnEnable() {
  if (Instance.get() != this) return;
  listening_.Start(*this);
}

void PhotonMyVoiceManager::OnDisable() {
  listening_.Stop(*this);
}

void PhotonMyVoiceManager::Update() {
  // With push-to-talk off the microphone is open for the whole match; with it on, the button must
  // be held too.
  if (voice::Recorder* r = recorder.get()) r->TransmitEnabled = InMatch() && (!PushToTalkActive || ButtonPressForPushToTalk);
}

void PhotonMyVoiceManager::EnablePushToTalk() {
  const bool was = PushToTalkActive;
  PushToTalkActive = !PushToTalkActive;
  // The old value decides: leaving push-to-talk opens the microphone at once in a match, entering
  // it closes it until Update sees the button held.
  if (voice::Recorder* r = recorder.get()) r->TransmitEnabled = was && InMatch();
}

void PhotonMyVoiceManager::GetPlayersVoice() {
  rooms::RoomClient* room = Room();
  if (!room || !room->InRoom()) return;
  if (!photonPlayersVoiceControllerDictionary) photonPlayersVoiceControllerDictionary.emplace();
  auto& map = *photonPlayersVoiceControllerDictionary;
  // A holder whose car is gone leaves its slot free for the player's next car.
  std::erase_if(map, [](const auto& e) { return !e.second; });
  const auto holders = world().FindObjectsOfType<PhotonPlayerVoiceController>();
  for (const auto& [actor, player] : room->Room().players) {
    for (PhotonPlayerVoiceController* holder : holders) {
      // The first holder found for an actor keeps the slot. A player whose car has not spawned
      // gets no entry and is picked up by a later call.
      if (holder->OwnerActor() != actor || map.count(actor)) continue;
      map[actor] = holder;
      // Applied on discovery, so a mute chosen before the car existed still takes hold.
      ApplyMute(actor);
    }
  }
}

void PhotonMyVoiceManager::ApplyMute(int actor) {
  if (!photonPlayersVoiceControllerDictionary) return;
  auto it = photonPlayersVoiceControllerDictionary->find(actor);
  if (it == photonPlayersVoiceControllerDictionary->end() || !it->second) return;
  if (audio::AudioSource* source = SpeakerSource(*it->second)) source->SetEnabled(!Muted(actor));
}

bool PhotonMyVoiceManager::MuteSpecificPlayer(int playerActorNumber) {
  GetPlayersVoice();
  ApplyMute(playerActorNumber);
  // The answer comes from the mute list, not from the speaker, so it holds for a player without a
  // car too.
  return !Muted(playerActorNumber);
}

void PhotonMyVoiceManager::MuteSpeaker() {
  AllMuted = !AllMuted;
  AllMutePlayers(AllMuted);
}

void PhotonMyVoiceManager::AllMutePlayers(bool active) {
  GetPlayersVoice();
  rooms::RoomClient* room = Room();
  if (!room || !photonPlayersVoiceControllerDictionary) return;
  for (const auto& [actor, player] : room->Room().players) {
    auto it = photonPlayersVoiceControllerDictionary->find(actor);
    if (it == photonPlayersVoiceControllerDictionary->end() || !it->second) continue;
    if (audio::AudioSource* source = SpeakerSource(*it->second)) source->SetEnabled(active);
  }
}

void PhotonMyVoiceManager::OnJoinedRoom() {
  if (!photonPlayersVoiceControllerDictionary) photonPlayersVoiceControllerDictionary.emplace();
  GetPlayersVoice();
}

void PhotonMyVoiceManager::OnPlayerLeft(const rooms::RoomPlayer& player) {
  if (photonPlayersVoiceControllerDictionary) photonPlayersVoiceControllerDictionary->erase(player.actor);
}
