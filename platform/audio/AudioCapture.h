#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"

namespace audio {

class AudioSource;

// One start of a sound: a source's clip or a one-shot on it.
struct PlayEvent {
  std::string source;  // name of the object carrying the audio source
  std::string clip;    // resource path of the clip
  float volume = 1;
  bool loop = false;
  bool oneShot = false;
  double time = 0;  // game time of the start
  float length = 0;  // seconds of the clip
  engine::Ref<const AudioSource> origin;  // null once the source is gone
};

// A frame of streamed 16-bit mono samples a source played (a voice).
struct StreamEvent {
  std::string source;
  std::vector<std::int16_t> samples;
  float volume = 1;
  double time = 0;
  engine::Ref<const AudioSource> origin;  // null once the source is gone
};

// Collects every sound started while it lives, in order; tests and front ends read it.
class AudioCapture {
 public:
  AudioCapture();
  ~AudioCapture();
  AudioCapture(const AudioCapture&) = delete;
  AudioCapture& operator=(const AudioCapture&) = delete;

  const std::vector<PlayEvent>& Plays() const { return plays_; }
  // The clip paths in play order.
  std::vector<std::string> Clips() const;
  int Count(std::string_view clipPath) const;
  // Stream frames played while it lives, in order.
  const std::vector<StreamEvent>& Streams() const { return streams_; }
  void Clear() {
    plays_.clear();
    streams_.clear();
  }

  // Called by the audio sources.
  static void Record(const PlayEvent& event);
  static void RecordStream(const StreamEvent& event);

 private:
  std::vector<PlayEvent> plays_;
  std::vector<StreamEvent> streams_;
};

}  // namespace audio
