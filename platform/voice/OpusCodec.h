#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace voice {

// Voice is 48 kHz mono in 20 ms frames.
inline constexpr int kSampleRate = 48000;
inline constexpr int kFrameSamples = kSampleRate / 50;
inline constexpr double kFrameSeconds = 0.02;
// The largest Opus packet; the room server refuses bigger frames.
inline constexpr std::size_t kMaxFrameBytes = 1275;

using Samples = std::vector<std::int16_t>;

// Opus encoder for speech.
class VoiceEncoder {
 public:
  VoiceEncoder();
  ~VoiceEncoder();
  VoiceEncoder(const VoiceEncoder&) = delete;
  VoiceEncoder& operator=(const VoiceEncoder&) = delete;

  // One frame of kFrameSamples samples; nothing for another length or a failure.
  std::vector<std::uint8_t> Encode(const Samples& frame);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Opus decoder of one speaker's frames.
class VoiceDecoder {
 public:
  VoiceDecoder();
  ~VoiceDecoder();
  VoiceDecoder(const VoiceDecoder&) = delete;
  VoiceDecoder& operator=(const VoiceDecoder&) = delete;

  // The samples of one frame, or nothing when the bytes do not decode as one.
  std::optional<Samples> Decode(const std::vector<std::uint8_t>& frame);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace voice
