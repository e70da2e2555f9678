/*
 * Hands each reported sound to the captures alive at that moment. Constructing a capture adds it
 * to a shared list and destroying it takes it out, so the list holds no dangling pointer. The list
 * has no lock: captures and sources belong on one thread.
 */
#include "platform/audio/AudioCapture.h"

#include <algorithm>

namespace audio {
namespace {

std::vector<AudioCapture*>& Captures() {
  // Created on first use, so a capture built during static initialisation finds it ready.
  static std::vector<AudioCapture*> list;
  return list;
}

}  // namespace

AudioCapture::AudioCapture() { Captures().push_back(this); }

AudioCapture::~AudioCapture() { std::erase(Captures(), this); }

std::vector<std::string> AudioCapture::Clips() const {
  std::vector<std::string> out;
  out.reserve(plays_.size());
  for (const PlayEvent& e : plays_) out.push_back(e.clip);
  return out;
}

int AudioCapture::Count(std::string_view clipPath) const {
  return static_cast<int>(
      std::count_if(plays_.begin(), plays_.end(), [&](const PlayEvent& e) { return e.clip == clipPath; }));
}

void AudioCapture::Record(const PlayEvent& event) {
  for (AudioCapture* capture : Captures()) capture->plays_.push_back(event);
}

void AudioCapture::RecordStream(const StreamEvent& event) {
  for (AudioCapture* capture : Captures()) capture->streams_.push_back(event);
}

}  // namespace audio
