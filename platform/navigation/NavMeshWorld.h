#pragma once
#include <recastnavigation/DetourNavMesh.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/navigation/NavMesh.h"

class dtNavMeshQuery;

namespace engine {
class World;
}

namespace navigation {

// Triangles of the ground with the area of each, in world space.
struct NavMeshGeometry {
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<int> triangles;   // three vertex indices per triangle
  std::vector<unsigned char> areas;  // one per triangle
};

struct DetourMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
struct DetourQueryDeleter {
  void operator()(dtNavMeshQuery* query) const;
};
using DetourMesh = std::unique_ptr<dtNavMesh, DetourMeshDeleter>;
using DetourQuery = std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter>;

// Cuts a Detour mesh from the geometry; null when nothing walkable comes of it.
DetourMesh BuildDetourMesh(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);

// One World's navigation mesh. Sources hold it; the World's scene loads rebuild it.
class NavMeshWorld {
 public:
  explicit NavMeshWorld(engine::World& world);
  ~NavMeshWorld();
  NavMeshWorld(const NavMeshWorld&) = delete;
  NavMeshWorld& operator=(const NavMeshWorld&) = delete;

  static std::shared_ptr<NavMeshWorld> Acquire(engine::World& world);
  static NavMeshWorld* Find(const engine::World& world);

  bool Build(const NavMeshBuildSettings& settings);
  bool HasMesh() const { return query_ != nullptr; }

  std::optional<NavMeshHit> SamplePosition(const engine::Vector3& centre, float radius, int areaMask) const;
  bool CalculatePath(const engine::Vector3& from, const engine::Vector3& to, int areaMask, NavMeshPath& path) const;

 private:
  NavMeshGeometry GatherSources() const;
  void Clear();

  engine::World* world_;
  int sceneLoadedListener_ = 0;
  float heightTolerance_ = 0.2f;
  DetourMesh mesh_;
  DetourQuery query_;
  // Working buffers of path queries, kept between them (a query runs on the main thread).
  mutable std::vector<dtPolyRef> polys_;
  mutable std::vector<float> straight_;
};

}  // namespace navigation
