#pragma once
#include <memory>
#include <optional>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/navigation/NavMeshPath.h"

namespace engine {
class World;
}

namespace navigation {

struct NavMeshHit {
  engine::Vector3 position;
  float distance = 0;
  int area = 0;
};

// How the mesh is cut from the ground; the defaults suit a car-sized city.
struct NavMeshBuildSettings {
  float cellSize = 0.5f;
  float cellHeight = 0.2f;
  float agentHeight = 2.0f;
  float agentRadius = 0.3f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;
  // A larger ground widens the cells so the build stays bounded in memory and time.
  int maxCellsPerSide = 1250;
};

class NavMeshWorld;

// The navigation mesh of the current World, built from its NavMeshSource objects when a scene
// has been built (before any of its Start), or by Build. Areas: "Walkable" 0, "Not walkable" 1,
// "Jump" 2; a mask has one bit per area.
namespace NavMesh {
constexpr int AllAreas = -1;

// -1 for an unknown name.
int GetAreaFromName(std::string_view name);

// The nearest point of the mesh, of an area in the mask, within the radius of the centre; a
// radius of 0 finds only a centre that lies on the mesh. None for a non-finite centre, a
// negative or non-finite radius, or no mesh.
std::optional<NavMeshHit> SamplePosition(const engine::Vector3& centre, float radius, int areaMask);

// The corners from `from` to `to` over areas in the mask, into `path`. True for a complete or a
// partial path (one that ends as near the target as the mesh allows); false, with the path
// invalid and empty, when either end is off the mesh or a point is not finite.
bool CalculatePath(const engine::Vector3& from, const engine::Vector3& to, int areaMask, NavMeshPath& path);

// Builds the World's mesh now from the sources it holds; false when they give no mesh.
bool Build(engine::World& world, const NavMeshBuildSettings& settings = {});
bool HasMesh(const engine::World& world);
}  // namespace NavMesh

}  // namespace navigation
