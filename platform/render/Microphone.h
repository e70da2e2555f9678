#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "platform/voice/CaptureDevice.h"

namespace render {

// The default audio capture device, recorded as 48 kHz mono 16-bit samples. SDL's audio
// thread fills a short buffer; past it the oldest samples go, so what is sent stays recent.
class Microphone final : public voice::CaptureDevice {
 public:
  static constexpr int kRate = 48000;
  // At most this many samples wait to be taken (0.2 s).
  static constexpr std::size_t kMaxBuffered = kRate / 5;

  // Null and the reason when no capture device opens (no audio driver, no device).
  static std::unique_ptr<Microphone> Open(std::string& error);
  ~Microphone() override;
  Microphone(const Microphone&) = delete;
  Microphone& operator=(const Microphone&) = delete;

  bool Take(std::span<std::int16_t> out) override;

 private:
  Microphone() = default;
  static void Heard(void* self, std::uint8_t* stream, int bytes);

  std::uint32_t device_ = 0;
  std::mutex mutex_;
  std::deque<std::int16_t> buffered_;
};

}  // namespace render
