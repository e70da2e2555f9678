#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/voice/CaptureDevice.h"
#include "platform/voice/OpusCodec.h"

namespace voice {

// What the recorder hears, chosen by a setting: "" nothing, "microphone" the default capture
// device, "tone" a steady 440 Hz tone, anything else the path of a 16-bit PCM WAV file, played
// in a loop as 48 kHz mono.
class VoiceInput {
 public:
  VoiceInput() = default;
  explicit VoiceInput(std::string_view setting);

  // Heard something: a frame can be taken.
  bool HasSound() const { return tone_ || !loop_.empty() || device_; }
  // A microphone: its frames come as it hears them, not on the game's clock.
  bool Live() const { return device_ != nullptr; }
  // The next 20 ms; empty when there is nothing to hear, or a microphone has not yet heard
  // that much.
  Samples NextFrame();
  // Why a WAV file or the microphone gave nothing; "" when it opened or none was asked for.
  const std::string& Error() const { return error_; }

 private:
  bool tone_ = false;
  double phase_ = 0;
  Samples loop_;
  std::size_t at_ = 0;
  std::unique_ptr<CaptureDevice> device_;
  std::string error_;
};

// 16-bit PCM WAV bytes as 48 kHz mono; empty with a reason when they are not such a file.
Samples ReadWav(std::string_view bytes, std::string& error);

}  // namespace voice
