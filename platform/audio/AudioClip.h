#pragma once
#include <string>

#include "platform/engine/Asset.h"
#include "platform/engine/ResourceStore.h"

namespace audio {

// A sound asset. The headless engine makes no sound, but a clip knows its resource path and
// its length, which is what the game schedules by.
class AudioClip final : public engine::Asset {
 public:
  std::string path;
  float length = 0;  // seconds
};

// Registers a clip at a resource path ("Sound/UI/Click") with its length in seconds.
void RegisterClip(engine::ResourceStore& store, std::string path, float lengthSeconds);

}  // namespace audio
