#include "platform/voice/VoicePlayer.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"
#include "platform/rooms/RoomService.h"
#include "platform/voice/VoiceSpeaker.h"

namespace voice {

void VoicePlayer::OnEnable() {
  rooms::RoomClient* room = client;
  if (!room) {
    if (rooms::RoomService* service = rooms::RoomService::Installed()) room = &service->Client();
  }
  if (!room) return;
  room->AddListener(this);
  listening_ = room;
}

void VoicePlayer::OnDisable() {
  if (listening_) listening_->RemoveListener(this);
  listening_ = nullptr;
  decoders_.clear();
}

void VoicePlayer::OnVoice(int sender, const rooms::Bytes& frame) {
  auto& decoder = decoders_[sender];
  if (!decoder) decoder = std::make_unique<VoiceDecoder>();
  auto samples = decoder->Decode(frame);
  if (!samples) {
    ++dropped_;
    return;
  }
  for (VoiceSpeaker* speaker : world().FindObjectsOfType<VoiceSpeaker>()) {
    if (speaker->actor != sender) continue;
    if (auto* source = speaker->gameObject().GetComponent<audio::AudioSource>()) source->PlayStreamFrame(*samples);
  }
}

}  // namespace voice
