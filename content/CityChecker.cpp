/*
 * Answers placement questions about a built world by sampling the navigation mesh, measuring paths
 * on it and testing a car-sized box against the colliders. The constructor makes sure there is a
 * mesh before the first query.
 */
#include "content/CityChecker.h"

#include "content/VehicleTemplates.h"
#include "platform/engine/Transform.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/physics/Overlap.h"

namespace content {

CityChecker::CityChecker(engine::World& world) : world_(world) {
  if (!navigation::NavMesh::HasMesh(world_)) navigation::NavMesh::Build(world_);
}

bool CityChecker::OnNavMesh(const engine::Vector3& position, float radius) const {
  return navigation::NavMesh::SamplePosition(position, radius, navigation::NavMesh::AllAreas).has_value();
}

bool CityChecker::PathBetween(const engine::Vector3& from, const engine::Vector3& to) const {
  return PathLength(from, to).has_value();
}

// A partial path counts as none. The length adds up the straight legs between corners, so fewer
// than two corners give 0.
std::optional<float> CityChecker::PathLength(const engine::Vector3& from, const engine::Vector3& to) const {
  navigation::NavMeshPath path;
  if (!navigation::NavMesh::CalculatePath(from, to, navigation::NavMesh::AllAreas, path) ||
      path.status != navigation::NavMeshPathStatus::PathComplete) {
    return std::nullopt;
  }
  float length = 0;
  for (size_t i = 1; i < path.corners.size(); ++i) length += engine::Vector3::Distance(path.corners[i - 1], path.corners[i]);
  return length;
}

bool CityChecker::CarBoxFree(const engine::Vector3& position, const engine::Quaternion& rotation) const {
  const engine::Vector3 half = kCarBodySize * 0.5f;
  // The body's centre is given relative to the car, so its offset turns with the rotation.
  const engine::Vector3 centre = position + rotation * kCarBodyCenter;
  return !physics::CheckBox(world_, centre, half, rotation);
}

}  // namespace content
