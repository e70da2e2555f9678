/*
 * Wraps libopus so that callers see only whole 20 ms frames, 960 samples each, and an empty result
 * on failure. Both codecs carry state from frame to frame, so a stream needs its own object and
 * its frames in order.
 */
#include "platform/voice/OpusCodec.h"

#include <opus/opus.h>

namespace voice {

struct VoiceEncoder::State {
  OpusEncoder* encoder = nullptr;
  ~State() {
    if (encoder) opus_encoder_destroy(encoder);
  }
};

VoiceEncoder::VoiceEncoder() : state_(std::make_unique<State>()) {
  int error = OPUS_OK;
  state_->encoder = opus_encoder_create(kSampleRate, 1, OPUS_APPLICATION_VOIP, &error);
  // A failed create leaves null, which turns every later Encode into an empty result.
  if (error != OPUS_OK) state_->encoder = nullptr;
}

// Defined here because unique_ptr can only delete State where it is complete.
VoiceEncoder::~VoiceEncoder() = default;

std::vector<std::uint8_t> VoiceEncoder::Encode(const Samples& frame) {
  if (!state_->encoder || frame.size() != static_cast<std::size_t>(kFrameSamples)) return {};
  std::vector<std::uint8_t> out(kMaxFrameBytes);
  const opus_int32 n = opus_encode(state_->encoder, frame.data(), kFrameSamples, out.data(),
                                   static_cast<opus_int32>(out.size()));
  // Negative values are Opus error codes; cast to size_t, one would become a huge size.
  if (n <= 0) return {};
  out.resize(static_cast<std::size_t>(n));
  return out;
}

struct VoiceDecoder::State {
  OpusDecoder* decoder = nullptr;
  ~State() {
    if (decoder) opus_decoder_destroy(decoder);
  }
};

VoiceDecoder::VoiceDecoder() : state_(std::make_unique<State>()) {
  int error = OPUS_OK;
  state_->decoder = opus_decoder_create(kSampleRate, 1, &error);
  if (error != OPUS_OK) state_->decoder = nullptr;
}

VoiceDecoder::~VoiceDecoder() = default;

std::optional<Samples> VoiceDecoder::Decode(const std::vector<std::uint8_t>& frame) {
  // Opus treats a missing packet as lost and conceals it with made-up sound, so an empty frame is
  // refused.
  if (!state_->decoder || frame.empty() || frame.size() > kMaxFrameBytes) return std::nullopt;
  // A packet longer than one frame is not ours: the buffer holds 20 ms only.
  if (opus_packet_get_nb_samples(frame.data(), static_cast<opus_int32>(frame.size()), kSampleRate) != kFrameSamples) {
    return std::nullopt;
  }
  Samples out(kFrameSamples);
  // The final 0 turns off forward error correction.
  const int n = opus_decode(state_->decoder, frame.data(), static_cast<opus_int32>(frame.size()), out.data(),
                            kFrameSamples, 0);
  if (n != kFrameSamples) return std::nullopt;
  return out;
}

}  // namespace voice
