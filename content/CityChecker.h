#pragma once
#include <optional>

#include "platform/engine/Math.h"

namespace engine {
class World;
}

namespace content {

// Questions data tests ask of a built city: does a pose stand on the navigation mesh, can one
// pose be reached from another, is there room for a car.
class CityChecker {
 public:
  // Builds the world's navigation mesh when it has none yet.
  explicit CityChecker(engine::World& world);

  // A point of the mesh lies within the radius of the position.
  bool OnNavMesh(const engine::Vector3& position, float radius = 1) const;
  // A complete path leads from one position to the other over any area.
  bool PathBetween(const engine::Vector3& from, const engine::Vector3& to) const;
  // The length of that path, or nothing when there is no complete one.
  std::optional<float> PathLength(const engine::Vector3& from, const engine::Vector3& to) const;
  // A car's body standing at the pose (on its wheels, facing the rotation's forward) meets no
  // solid collider; the ground under the wheels does not count.
  bool CarBoxFree(const engine::Vector3& position, const engine::Quaternion& rotation) const;

 private:
  engine::World& world_;
};

}  // namespace content
