#pragma once
// Meshes on the GPU, one per MeshData object, kept while frames keep drawing it.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/Frame.h"
#include "platform/render/GpuMesh.h"

namespace render {

class MeshCache {
 public:
  // Null for an empty mesh or one whose indices point past its vertices.
  const GpuMesh* Get(const std::shared_ptr<const MeshData>& mesh, std::uint64_t frame);
  // Drops meshes whose object is gone or that no frame drew for `idleFrames` frames.
  void Evict(std::uint64_t frame, std::uint64_t idleFrames);
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const MeshData> owner;
    GpuMesh gpu;
    bool usable = false;
    std::uint64_t lastUsed = 0;
  };
  std::unordered_map<const MeshData*, Entry> entries_;
};

}  // namespace render
