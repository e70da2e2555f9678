/*
 * Builds a unit cube and a unit plate on first request, then keeps returning the same shared mesh,
 * so later calls build nothing.
 */
#include "app/window/shapes/MeshCache.h"

namespace shapes {

const std::shared_ptr<const render::MeshData>& MeshCache::UnitBox() {
  if (!box_) {
    MeshBuilder b;
    b.AddBox({}, {1, 1, 1});
    box_ = b.Share();
  }
  return box_;
}

const std::shared_ptr<const render::MeshData>& MeshCache::UnitPlate() {
  if (!plate_) {
    MeshBuilder b;
    b.AddQuad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
    plate_ = b.Share();
  }
  return plate_;
}

}  // namespace shapes
