#pragma once
#include <map>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomService.h"
#include "platform/voice/OpusCodec.h"

namespace voice {

// Plays the room's voices: one decoder per speaking player, made at its first frame and
// dropped when it leaves; each decoded frame goes to the audio source of every VoiceSpeaker
// of that player (silent while that source is switched off). Undecodable frames are dropped.
class VoicePlayer : public engine::Component, private rooms::RoomListener {
 public:
  rooms::RoomClient* client = nullptr;  // the installed room service's when none is set

  bool HasDecoder(int actor) const { return decoders_.count(actor) > 0; }
  // A frame of the player's voice was played on one of its speakers within the last
  // kSpeakingSeconds.
  bool Speaking(int actor) const;
  static constexpr double kSpeakingSeconds = 0.3;
  int DroppedFrames() const { return dropped_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnVoice(int sender, const rooms::Bytes& frame) override;
  void OnPlayerLeft(const rooms::RoomPlayer& player) override {
    decoders_.erase(player.actor);
    heard_.erase(player.actor);
  }
  void OnLeftRoom() override { Clear(); }
  void OnDisconnected(rooms::DisconnectCause) override { Clear(); }
  void Clear() {
    decoders_.clear();
    heard_.clear();
  }

  rooms::RoomClient* given_ = nullptr;  // the client set explicitly, when one was
  rooms::RoomListening installed_;
  std::map<int, std::unique_ptr<VoiceDecoder>> decoders_;
  std::map<int, double> heard_;
  int dropped_ = 0;
};

}  // namespace voice
