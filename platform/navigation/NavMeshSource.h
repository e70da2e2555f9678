#pragma once
#include "platform/engine/Component.h"

namespace navigation {

class NavMeshWorld;

// Marks the static, solid colliders of this object and of its children as ground for the
// navigation mesh, with the area they are walked as.
class NavMeshSource : public engine::Component {
 public:
  NavMeshSource();
  ~NavMeshSource() override;

  int area = 0;  // an index of NavMesh::GetAreaFromName

  void Awake() override;

 private:
  std::shared_ptr<NavMeshWorld> mesh_;
};

}  // namespace navigation
