#pragma once
#include <cstdint>
#include <unordered_map>

namespace render {

// GPU copies keyed by their source object: one goes when its source is gone or no frame used
// it for `idleFrames` frames.
template <class Key, class Entry>
void EvictIdle(std::unordered_map<Key, Entry>& entries, std::uint64_t frame, std::uint64_t idleFrames) {
  std::erase_if(entries, [&](const auto& e) {
    return e.second.owner.expired() || frame - e.second.lastUsed > idleFrames;
  });
}

}  // namespace render
