#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace audio {

// A source that plays one clip at a time, plus any number of one-shots on top. Headless: a
// sound "plays" for its clip's length on the game clock, and every start is reported to the
// AudioCapture listeners.
//
// Like a phone's engine, a source that is switched off (disabled, or its object inactive)
// plays nothing and stops what it played; switching it on starts its clip again when
// playOnAwake is set, which is how a looping car sound is started and stopped.
class AudioSource : public engine::Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = true;

  // Plays the clip from its start, replacing what it played. Nothing while switched off or
  // without a clip.
  void Play();
  // Plays another clip once, at volume x volumeScale, without touching the source's clip.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
  // Stops the clip and every one-shot.
  void Stop();

  // The clip or a one-shot is still within its length (a looping clip until stopped).
  bool isPlaying() const;
  // Seconds into the clip; 0 when it is not playing.
  float time() const;

  // Plays a frame of streamed 16-bit mono samples (a voice): nothing while switched off.
  void PlayStreamFrame(const std::vector<std::int16_t>& samples);
  // Stream frames played so far, and the RMS level of the last one (0..1).
  int StreamFrames() const { return streamFrames_; }
  float StreamLevel() const { return streamLevel_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  double Now() const;
  bool ClipPlaying() const;
  void Report(const AudioClip& played, float playedVolume, bool oneShot) const;

  bool playing_ = false;
  double startedAt_ = 0;
  std::vector<double> oneShotEnds_;
  int streamFrames_ = 0;
  float streamLevel_ = 0;
};

}  // namespace audio
