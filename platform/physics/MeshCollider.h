#pragma once
#include <string>

#include "platform/physics/Collider.h"

namespace physics {

// A collider shaped by a mesh, known by name. The headless layer keeps no triangles, so rays
// pass through it.
class MeshCollider final : public Collider {
 public:
  std::string sharedMesh;
};

}  // namespace physics
