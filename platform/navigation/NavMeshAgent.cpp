/*
 * Takes over a route by copying it, corners and status together.
 */
#include "platform/navigation/NavMeshAgent.h"

namespace navigation {

bool NavMeshAgent::SetPath(const NavMeshPath& newPath) {
  if (newPath.corners.empty()) return false;
  path_ = newPath;
  return true;
}

}  // namespace navigation
