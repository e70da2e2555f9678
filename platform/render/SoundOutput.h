#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace render {

// The default audio output device, fed stereo float samples from the main thread. The queue is
// kept short so what is heard stays in step with the frames that made it: samples beyond it
// are dropped rather than heard late.
class SoundOutput {
 public:
  static constexpr int kRate = 48000;
  static constexpr int kChannels = 2;
  // At most this many sample frames wait in the device's queue (0.1 s).
  static constexpr int kMaxQueued = kRate / 10;

  // Null and the reason when no device opens (no audio driver, no device).
  static std::unique_ptr<SoundOutput> Open(std::string& error);
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // Left and right samples in turn, in -1..1 at kRate; returns how many pairs were queued.
  int Queue(std::span<const float> samples);
  // Pairs still waiting to be played.
  int Queued() const;

 private:
  explicit SoundOutput(std::uint32_t device) : device_(device) {}
  std::uint32_t device_;
};

}  // namespace render
