/*
 * Simulates playback by comparing start and end times with the game clock; no state changes when a
 * sound runs out. Play and PlayOneShot note the time and report to AudioCapture, and the queries
 * work out from it what still sounds. Enabling and disabling the component drive Play and Stop.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioCapture.h"
#include "platform/engine/World.h"

namespace audio {

double AudioSource::Now() const { return world().time().time; }

void AudioSource::Play() {
  if (!isActiveAndEnabled() || !clip) return;
  playing_ = true;
  startedAt_ = Now();
  Report(*clip, volume, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!isActiveAndEnabled() || !oneShot) return;
  const double now = Now();
  // Ended one-shots are dropped here, which keeps the list from growing with each new one.
  std::erase_if(oneShotEnds_, [now](double end) { return end <= now; });
  oneShotEnds_.push_back(now + oneShot->length);
  Report(*oneShot, volume * volumeScale, true);
}

void AudioSource::Stop() {
  playing_ = false;
  oneShotEnds_.clear();
}

bool AudioSource::ClipPlaying() const {
  if (!playing_ || !clip || !isActiveAndEnabled()) return false;
  // A looping clip of length 0 counts as silent, which also keeps time() from taking fmod by 0.
  return loop ? clip->length > 0 : Now() - startedAt_ < clip->length;
}

bool AudioSource::isPlaying() const {
  if (ClipPlaying()) return true;
  if (!isActiveAndEnabled()) return false;
  const double now = Now();
  return std::any_of(oneShotEnds_.begin(), oneShotEnds_.end(), [now](double end) { return end > now; });
}

float AudioSource::time() const {
  if (!ClipPlaying()) return 0;
  const double elapsed = Now() - startedAt_;
  // A looping 2.5 s clip reads 2.0 after 7 s.
  return static_cast<float>(loop ? std::fmod(elapsed, static_cast<double>(clip->length)) : elapsed);
}

void AudioSource::PlayStreamFrame(const std::vector<std::int16_t>& samples) {
  if (!isActiveAndEnabled() || samples.empty()) return;
  double sum = 0;
  for (std::int16_t s : samples) sum += static_cast<double>(s) * s;
  // 32768 is the 16-bit full scale: a frame of -32768 samples gives 1.0.
  streamLevel_ = static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0);
  ++streamFrames_;
  AudioCapture::RecordStream({gameObject().name, samples, volume, Now(), this});
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Report(const AudioClip& played, float playedVolume, bool oneShot) const {
  AudioCapture::Record(
      {gameObject().name, played.path, playedVolume, loop && !oneShot, oneShot, Now(), played.length, this});
}

}  // namespace audio
