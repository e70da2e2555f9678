#pragma once
#include "platform/engine/Component.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshPath.h"

namespace navigation {

// An agent's query settings and its last path. It never moves its object: the game reads the
// path (the route line) and places things itself.
class NavMeshAgent : public engine::Component {
 public:
  int areaMask = NavMesh::AllAreas;
  bool isStopped = true;
  float stoppingDistance = 0;
  bool obstacleAvoidance = true;
  bool autoBraking = true;

  // False, and the path kept, for a path without corners.
  bool SetPath(const NavMeshPath& newPath);
  const NavMeshPath& path() const { return path_; }
  void ResetPath() { path_.ClearCorners(); }

 private:
  NavMeshPath path_;
};

}  // namespace navigation
