/*
 * Registers for room events while enabled and turns each incoming voice frame into sound on the
 * sender's speakers. OnVoice decodes with the sender's own decoder, hands the samples to each
 * matching active audio source and records the time, which Speaking later compares with the clock.
 */
#include "platform/voice/VoicePlayer.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"
#include "platform/rooms/RoomService.h"
#include "platform/voice/VoiceSpeaker.h"

namespace voice {

void VoicePlayer::OnEnable() {
  if (client) {
    client->AddListener(this);
    given_ = client;
  } else {
    // The installed client may go before this object does.
    installed_.Start(*this);
  }
}

void VoicePlayer::OnDisable() {
  // given_ holds the client that was registered with, so changing the public client while enabled
  // still unregisters from the right one.
  if (given_) given_->RemoveListener(this);
  given_ = nullptr;
  installed_.Stop(*this);
  Clear();
}

bool VoicePlayer::Speaking(int actor) const {
  const auto it = heard_.find(actor);
  return it != heard_.end() && world().time().unscaledTime - it->second < kSpeakingSeconds;
}

void VoicePlayer::OnVoice(int sender, const rooms::Bytes& frame) {
  // Each sender keeps its own decoder because Opus decoding carries state from frame to frame.
  auto& decoder = decoders_[sender];
  if (!decoder) decoder = std::make_unique<VoiceDecoder>();
  auto samples = decoder->Decode(frame);
  if (!samples) {
    ++dropped_;
    return;
  }
  bool played = false;
  for (VoiceSpeaker* speaker : world().FindObjectsOfType<VoiceSpeaker>()) {
    if (speaker->actor != sender) continue;
    auto* source = speaker->gameObject().GetComponent<audio::AudioSource>();
    if (!source || !source->isActiveAndEnabled()) continue;
    source->PlayStreamFrame(*samples);
    played = true;
  }
  // Speaking is what is heard: a voice whose every speaker is off is not.
  if (played) heard_[sender] = world().time().unscaledTime;
}

}  // namespace voice
