#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/voice/OpusCodec.h"
#include "platform/voice/VoiceInput.h"

namespace rooms {
class RoomClient;
}

namespace voice {

// The microphone recorder: while enabled it captures 20 ms frames from its input (on the game
// clock, or as a live microphone hears them), and while its transmit switch is on and the
// client is in a room it encodes each and sends it on the room's voice channel.
class Recorder : public engine::Component {
 public:
  // The transmit switch.
  bool TransmitEnabled = false;
  // The room connection; the installed room service's when none is set.
  rooms::RoomClient* client = nullptr;

  // "" nothing, "microphone", "tone", or a WAV path.
  void SetInput(std::string_view setting);
  const VoiceInput& Input() const { return input_; }

  int FramesCaptured() const { return captured_; }
  int FramesSent() const { return sent_; }
  // A frame went out within the last kSendingSeconds.
  bool Sending() const;
  static constexpr double kSendingSeconds = 0.3;

  void OnEnable() override { pending_ = 0; }
  void Update() override;

 private:
  rooms::RoomClient* Client() const;
  // `room` is set whenever `wanted` is.
  void Take(const Samples& frame, bool wanted, rooms::RoomClient* room);

  VoiceInput input_;
  std::unique_ptr<VoiceEncoder> encoder_;
  double pending_ = 0;
  int captured_ = 0;
  int sent_ = 0;
  double lastSent_ = -1;
  bool talking_ = false;
  bool saidSilent_ = false;
};

}  // namespace voice
