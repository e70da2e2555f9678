#pragma once
#include <vector>

#include "platform/engine/Math.h"

namespace navigation {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// The corners of one path query; kept and refilled by the next query, so a caller that asks
// every refresh reuses its storage.
class NavMeshPath {
 public:
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  std::vector<engine::Vector3> corners;

  void ClearCorners() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
};

}  // namespace navigation
