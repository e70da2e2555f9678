#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/Collider.h"

namespace physics {

// Triangles in the object's own space: three indices into vertices per triangle.
struct Mesh {
  std::vector<engine::Vector3> vertices;
  std::vector<int> triangles;
};

// A collider shaped by a mesh, known by name. Static meshes collide triangle by triangle;
// under a body the mesh's convex hull moves. Without triangles rays pass through it.
class MeshCollider final : public Collider {
 public:
  std::string sharedMesh;
  std::shared_ptr<const Mesh> mesh;

 protected:
  BuiltShape BuildShape(const engine::Vector3& scale, bool moving) const override;
  ShapeKey Key() const override;
};

}  // namespace physics
