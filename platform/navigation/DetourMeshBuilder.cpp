/*
 * Turns a flat triangle list into a single-tile Detour mesh by running Recast's stages in their
 * fixed order: voxels, filtering, regions, contours, polygons, height detail. Each stage reads
 * what the one before produced, so a failure at any point returns null, and the owning pointers
 * release whatever was built so far. Area numbers are shifted up by one on the way into Recast and
 * shifted back on the finished polygons, just before Detour packs them.
 */
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/navigation/NavMeshWorld.h"

namespace navigation {
namespace {

// Recast's area 0 is "nothing": our area indices are stored one up while building.
constexpr unsigned char kFirstRecastArea = 1;

// Recast objects come from its own allocator, so each needs its matching free function; these
// deleters let the build return early from any stage without leaking.
struct HeightfieldFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

}  // namespace

void DetourMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
void DetourQueryDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

// Vertices are three floats each and triangles three indices each, with one entry in areas per
// triangle. Null means empty input, no walkable ground or a failed stage.
DetourMesh BuildDetourMesh(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
  const int vertexCount = static_cast<int>(geometry.vertices.size() / 3);
  const int triangleCount = static_cast<int>(geometry.triangles.size() / 3);
  if (vertexCount == 0 || triangleCount == 0) return nullptr;

  rcConfig cfg{};
  rcCalcBounds(geometry.vertices.data(), vertexCount, cfg.bmin, cfg.bmax);
  const float extent = std::max(cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]);
  // Ground 1000 units wide with 1250 cells at most needs cells of 0.8, which wins over a cellSize
  // of 0.5; ground 500 wide needs 0.4 and keeps 0.5.
  cfg.cs = std::max(settings.cellSize, extent / static_cast<float>(std::max(1, settings.maxCellsPerSide)));
  cfg.ch = settings.cellHeight;
  cfg.walkableSlopeAngle = settings.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the grid never grants the agent more room
  // or reach than it has. The defaults give 10 cells of height, 2 of climb and 1 of radius.
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region areas count cells, not world units, so they cover more ground when the cells widen: 400
  // cells of 0.5 are 100 square units.
  cfg.minRegionArea = 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  rcContext ctx(false);
  std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return nullptr;
  }
  // Each triangle keeps its own area where its slope can be walked; steeper ones only block.
  std::vector<unsigned char> walkable(static_cast<size_t>(triangleCount), 0);
  // Recast only writes the entries of triangles shallow enough to walk, so the array must start at
  // zero. It writes one fixed area, which is why the geometry's own areas go into a second array.
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.vertices.data(), vertexCount,
                          geometry.triangles.data(), triangleCount, walkable.data());
  std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), RC_NULL_AREA);
  for (int i = 0; i < triangleCount; ++i) {
    if (walkable[static_cast<size_t>(i)] != RC_NULL_AREA) {
      areas[static_cast<size_t>(i)] = static_cast<unsigned char>(geometry.areas[static_cast<size_t>(i)] + kFirstRecastArea);
    }
  }
  if (!rcRasterizeTriangles(&ctx, geometry.vertices.data(), vertexCount, geometry.triangles.data(), areas.data(),
                            triangleCount, *solid, cfg.walkableClimb)) {
    return nullptr;
  }
  // This filter can make low obstacles walkable again, so it runs before the two that take away
  // ledges and spots without headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return nullptr;
  // Later stages need only the compact field, so the voxels are released before more memory is
  // taken.
  solid.reset();
  // Shrinking the walkable area by the radius lets a path follow the mesh edge without the agent's
  // body entering a wall. It must come before the regions are formed, and those need the distance
  // field.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return nullptr;
  if (!rcBuildDistanceField(&ctx, *chf)) return nullptr;
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

  std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return nullptr;
  std::unique_ptr<rcPolyMesh, PolyMeshFree> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return nullptr;
  std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
    return nullptr;
  }
  if (polys->npolys == 0) return nullptr;
  // Detour indexes vertices with 16 bits and refuses this many; testing here gets the reason
  // logged.
  if (polys->nverts >= 0xffff) {
    engine::Log::Error("NavMesh -> Build -> too many vertices for one mesh");
    return nullptr;
  }

  // Back to our area indices, each with its own flag bit so a mask picks areas.
  for (int i = 0; i < polys->npolys; ++i) {
    const unsigned char area = polys->areas[i];
    polys->areas[i] = area >= kFirstRecastArea ? static_cast<unsigned char>(area - kFirstRecastArea) : 0;
    // Area 2 gets flag 4. Flags hold 16 bits, so areas from 15 up share the last one.
    polys->flags[i] = static_cast<unsigned short>(1u << std::min<unsigned>(polys->areas[i], 15));
  }

  // Span tops sit one cell above the ground they stand for: lower the mesh onto the ground.
  for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= cfg.ch;
  // Polygon vertices are cell offsets from bmin, so moving the bounds lowers them all, while
  // detail vertices are world positions and had to be moved singly.
  polys->bmin[1] -= cfg.ch;
  polys->bmax[1] -= cfg.ch;

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // Detour takes the agent's sizes in world units, not the cell counts used above.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  std::memcpy(params.bmin, polys->bmin, sizeof(params.bmin));
  std::memcpy(params.bmax, polys->bmax, sizeof(params.bmax));
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  // The packed block is a copy, so the Recast meshes may be freed on return.
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return nullptr;
  DetourMesh mesh(dtAllocNavMesh());
  if (!mesh) {
    dtFree(data);
    return nullptr;
  }
  // A tile that was added owns its data (DT_TILE_FREE_DATA); one that was not leaves it to us.
  if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return nullptr;
  }
  return mesh;
}

}  // namespace navigation
