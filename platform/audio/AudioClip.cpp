/*
 * Registers a factory under the clip's path; the clip itself is built when the factory runs.
 */
#include "platform/audio/AudioClip.h"

#include <memory>
#include <utility>

namespace audio {

void RegisterClip(engine::ResourceStore& store, std::string path, float lengthSeconds) {
  const std::string name = engine::ResourceStore::NameOf(path);
  // Copied beforehand, because the capture below moves path out and argument order is unspecified.
  std::string key = path;
  store.Register(std::move(key), [name, path = std::move(path), lengthSeconds]() -> std::shared_ptr<engine::Asset> {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->path = path;
    // A negative or NaN length becomes 0.
    clip->length = lengthSeconds > 0 ? lengthSeconds : 0;
    return clip;
  });
}

}  // namespace audio
