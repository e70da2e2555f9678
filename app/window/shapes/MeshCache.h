#pragma once
#include <array>
#include <map>
#include <memory>
#include <utility>

#include "app/window/shapes/MeshBuilder.h"
#include "platform/render/Frame.h"

namespace shapes {

// Meshes made once per shape and size and shared by every frame that draws them.
class MeshCache {
 public:
  using Key = std::pair<int, std::array<float, 6>>;

  // A unit cube round the origin: boxes of any size draw it scaled.
  const std::shared_ptr<const render::MeshData>& UnitBox();
  // A flat unit square facing up at height 0.
  const std::shared_ptr<const render::MeshData>& UnitPlate();

  template <class Build>
  const std::shared_ptr<const render::MeshData>& Get(const Key& key, Build&& build) {
    auto found = meshes_.find(key);
    if (found != meshes_.end()) return found->second;
    MeshBuilder b;
    build(b);
    return meshes_.emplace(key, b.Share()).first->second;
  }

  std::size_t size() const { return meshes_.size(); }

 private:
  std::shared_ptr<const render::MeshData> box_, plate_;
  std::map<Key, std::shared_ptr<const render::MeshData>> meshes_;
};

}  // namespace shapes
