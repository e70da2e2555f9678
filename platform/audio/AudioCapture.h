#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace audio {

// One start of a sound: a source's clip or a one-shot on it.
struct PlayEvent {
  std::string source;  // name of the object carrying the audio source
  std::string clip;    // resource path of the clip
  float volume = 1;
  bool loop = false;
  bool oneShot = false;
  double time = 0;  // game time of the start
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
  void Clear() { plays_.clear(); }

  // Called by the audio sources.
  static void Record(const PlayEvent& event);

 private:
  std::vector<PlayEvent> plays_;
};

}  // namespace audio
