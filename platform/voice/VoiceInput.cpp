/*
 * Turns a voice setting into a source of 48 kHz mono frames. The constructor picks one source: a
 * capture device, a generated tone or a WAV file that ReadWav decodes whole into loop_. NextFrame
 * then draws from that source, and phase_ and at_ carry the position from one call to the next, so
 * successive frames join without a gap.
 */
#include "platform/voice/VoiceInput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numbers>

namespace voice {

namespace {

// A file bigger than this is no voice sample.
constexpr std::size_t kMaxWavBytes = 64u * 1024u * 1024u;

// Little-endian. The casts to uint8_t stop a byte of 0x80 or more from sign-extending over the
// others; the caller makes sure that four bytes are there.
std::uint32_t U32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at])) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}
std::uint16_t U16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

}  // namespace

Samples ReadWav(std::string_view b, std::string& error) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
    error = "not a WAV file";
    return {};
  }
  int channels = 0, rate = 0, bits = 0, format = 0;
  std::string_view data;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string_view id = b.substr(at, 4);
    const std::uint32_t size = U32(b, at + 4);
    // The loop condition keeps this subtraction from wrapping. A chunk that claims more than is
    // left ends the walk, and the chunks read before it still count.
    if (size > b.size() - at - 8) break;
    // Sixteen bytes of content reach just past the bit depth at offset 22.
    if (id == "fmt " && size >= 16) {
      format = U16(b, at + 8);
      channels = U16(b, at + 10);
      rate = static_cast<int>(U32(b, at + 12));
      bits = U16(b, at + 22);
    } else if (id == "data") {
      data = b.substr(at + 8, size);
    }
    // RIFF pads chunks to even length: one of 5 bytes moves on by 14.
    at += 8 + size + (size & 1);
  }
  // A missing format chunk leaves zeros and fails here too; the bounds also keep the divisions
  // below from dividing by zero.
  if (format != 1 || bits != 16 || channels < 1 || channels > 8 || rate < 8000 || rate > 192000) {
    error = "WAV file is not 16-bit PCM";
    return {};
  }
  const std::size_t frames = data.size() / (2u * static_cast<std::size_t>(channels));
  if (frames == 0) {
    error = "WAV file holds no samples";
    return {};
  }
  std::vector<double> mono(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    double sum = 0;
    for (int c = 0; c < channels; ++c) {
      sum += static_cast<std::int16_t>(U16(data, (i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)) * 2));
    }
    mono[i] = sum / channels;
  }
  // Linear resampling to 48 kHz.
  const double ratio = static_cast<double>(rate) / kSampleRate;
  // The last position never passes the last input sample: 3 samples at 24000 Hz give ratio 0.5 and
  // 5 outputs, at 0, 0.5, 1, 1.5 and 2.
  const auto outCount = static_cast<std::size_t>(std::floor(static_cast<double>(frames - 1) / ratio)) + 1;
  Samples out(outCount);
  for (std::size_t i = 0; i < outCount; ++i) {
    const double pos = static_cast<double>(i) * ratio;
    const auto j = static_cast<std::size_t>(pos);
    const double f = pos - static_cast<double>(j);
    const double v = j + 1 < frames ? mono[j] * (1 - f) + mono[j + 1] * f : mono[j];
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0)));
  }
  return out;
}

VoiceInput::VoiceInput(std::string_view setting) {
  if (setting.empty()) return;
  if (setting == "tone") {
    tone_ = true;
    return;
  }
  if (setting == "microphone") {
    std::string why;
    device_ = OpenCaptureDevice(why);
    if (!device_) error_ = "no capture device (" + why + ")";
    return;
  }
  std::ifstream in{std::string(setting), std::ios::binary};
  if (!in) {
    error_ = "voice input file not found";
    return;
  }
  std::string bytes;
  // The size is taken from the end first, so an oversized file is refused before it is read.
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  if (size < 0 || static_cast<std::size_t>(size) > kMaxWavBytes) {
    error_ = "voice input file too large";
    return;
  }
  in.seekg(0);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  loop_ = ReadWav(bytes, error_);
}

Samples VoiceInput::NextFrame() {
  Samples out;
  if (device_) {
    out.resize(kFrameSamples);
    if (!device_->Take(out)) out.clear();
  } else if (tone_) {
    out.resize(kFrameSamples);
    const double step = 2 * std::numbers::pi * 440.0 / kSampleRate;
    for (auto& s : out) {
      s = static_cast<std::int16_t>(std::lround(8000.0 * std::sin(phase_)));
      // Wrapping keeps the phase small, so precision holds however long the tone runs.
      phase_ = std::fmod(phase_ + step, 2 * std::numbers::pi);
    }
  } else if (!loop_.empty()) {
    out.resize(kFrameSamples);
    for (auto& s : out) {
      s = loop_[at_];
      // Wraps inside a frame, so a file shorter than one frame repeats within it.
      at_ = (at_ + 1) % loop_.size();
    }
  }
  return out;
}

}  // namespace voice
