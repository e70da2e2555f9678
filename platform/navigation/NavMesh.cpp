/*
 * Forwards navigation calls to the NavMeshWorld found for a World, answering with an empty result
 * or false when there is none.
 */
#include "platform/navigation/NavMesh.h"

#include "platform/engine/World.h"
#include "platform/navigation/NavMeshWorld.h"

namespace navigation::NavMesh {

int GetAreaFromName(std::string_view name) {
  if (name == "Walkable") return 0;
  if (name == "Not walkable") return 1;
  if (name == "Jump") return 2;
  return -1;
}

std::optional<NavMeshHit> SamplePosition(const engine::Vector3& centre, float radius, int areaMask) {
  engine::World* world = engine::World::CurrentOrNull();
  NavMeshWorld* mesh = world ? NavMeshWorld::Find(*world) : nullptr;
  return mesh ? mesh->SamplePosition(centre, radius, areaMask) : std::nullopt;
}

// Without a mesh the path is still cleared, so a caller reusing it does not follow corners from an
// earlier call.
bool CalculatePath(const engine::Vector3& from, const engine::Vector3& to, int areaMask, NavMeshPath& path) {
  engine::World* world = engine::World::CurrentOrNull();
  NavMeshWorld* mesh = world ? NavMeshWorld::Find(*world) : nullptr;
  if (!mesh) {
    path.ClearCorners();
    return false;
  }
  return mesh->CalculatePath(from, to, areaMask, path);
}

// Works on the World passed in, which need not be the current one that the two queries above use.
bool Build(engine::World& world, const NavMeshBuildSettings& settings) {
  NavMeshWorld* mesh = NavMeshWorld::Find(world);
  return mesh && mesh->Build(settings);
}

bool HasMesh(const engine::World& world) {
  const NavMeshWorld* mesh = NavMeshWorld::Find(world);
  return mesh && mesh->HasMesh();
}

}  // namespace navigation::NavMesh
