/*
 * Gathers the box and mesh colliders under the World's sources into world-space triangles, has a
 * Detour mesh cut from them, and answers nearest-point and path queries on it. One instance is
 * shared per World through a static list of weak entries: the holders own it, the list only finds
 * it. A scene load runs Build, which drops the old mesh before making a new one; until a build
 * succeeds, both queries come back empty-handed.
 */
#include "platform/navigation/NavMeshWorld.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"

namespace navigation {
namespace {

// The weak pointer lets the mesh die with its last holder. The World pointer is only compared, so
// a stale one does no harm here.
struct Entry {
  const engine::World* world;
  std::weak_ptr<NavMeshWorld> mesh;
};
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

// A path across the mission city passes some thousands of polygons; the search needs as many nodes.
constexpr int kMaxPathPolys = 16384;
constexpr int kMaxCorners = 512;

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Detour filters on 16 flag bits, so the mask keeps its low 16: -1 becomes 0xffff.
unsigned short IncludeFlags(int areaMask) { return static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu); }

engine::Vector3 Cross(const engine::Vector3& a, const engine::Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const engine::Vector3& a, const engine::Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

class GeometryWriter {
 public:
  explicit GeometryWriter(NavMeshGeometry& out) : out_(out) {}

  // Wound so that Recast sees its face pointing along `outward`.
  void Triangle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, const engine::Vector3& outward, int area) {
    // A negative dot product means the normal points away from outward; swapping two corners turns
    // it round.
    if (Dot(Cross(b - a, c - a), outward) < 0) std::swap(b, c);
    // Triangles share no vertices, so the next index is the float count over three: after two
    // triangles, 18 floats give 6.
    const int first = static_cast<int>(out_.vertices.size() / 3);
    for (const auto& v : {a, b, c}) out_.vertices.insert(out_.vertices.end(), {v.x, v.y, v.z});
    out_.triangles.insert(out_.triangles.end(), {first, first + 1, first + 2});
    out_.areas.push_back(static_cast<unsigned char>(area));
  }

 private:
  // Written through by reference, so the geometry must outlive the writer.
  NavMeshGeometry& out_;
};

void AddBox(const physics::BoxCollider& box, int area, GeometryWriter& writer) {
  const engine::Transform& t = box.transform();
  const engine::Vector3 h = box.size * 0.5f;
  std::array<engine::Vector3, 8> corner;
  // The bits of i choose the side on x, y and z: corner 5 (binary 101) is +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    const engine::Vector3 local{box.center.x + ((i & 1) ? h.x : -h.x), box.center.y + ((i & 2) ? h.y : -h.y),
                                box.center.z + ((i & 4) ? h.z : -h.z)};
    corner[static_cast<size_t>(i)] = t.TransformPoint(local);
  }
  // One corner that is not finite drops the whole box, before anything has been written.
  for (const auto& v : corner) {
    if (!Finite(v)) return;
  }
  const engine::Vector3 middle = t.TransformPoint(box.center);
  // Each face by the bit that stays fixed on it and its value.
  for (int axis = 0; axis < 3; ++axis) {
    // For axis 0 the bits are 1, 2 and 4, so the far side takes corners 1, 3, 7 and 5: once round
    // the face, which lets two triangles fan out from the first.
    const int bit = 1 << axis;
    const int u = 1 << ((axis + 1) % 3);
    const int w = 1 << ((axis + 2) % 3);
    for (int side = 0; side < 2; ++side) {
      const int base = side ? bit : 0;
      const auto& a = corner[static_cast<size_t>(base)];
      const auto& b = corner[static_cast<size_t>(base | u)];
      const auto& c = corner[static_cast<size_t>(base | u | w)];
      const auto& d = corner[static_cast<size_t>(base | w)];
      // The midpoint of two opposite corners is the face's centre. Measuring it from the box's
      // middle after the transform gives the outward side even when the object is turned or
      // mirrored.
      const engine::Vector3 outward = (a + c) * 0.5f - middle;
      writer.Triangle(a, b, c, outward, area);
      writer.Triangle(a, c, d, outward, area);
    }
  }
}

void AddMesh(const physics::MeshCollider& collider, int area, GeometryWriter& writer) {
  if (!collider.mesh) return;
  const auto& mesh = *collider.mesh;
  const engine::Transform& t = collider.transform();
  const int count = static_cast<int>(mesh.vertices.size());
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    std::array<engine::Vector3, 3> v;
    bool ok = true;
    for (size_t k = 0; k < 3; ++k) {
      // A bad index or a point that is not finite costs only its own triangle; the rest of the
      // mesh is still used.
      const int index = mesh.triangles[i + k];
      if (index < 0 || index >= count) {
        ok = false;
        break;
      }
      v[k] = t.TransformPoint(mesh.vertices[static_cast<size_t>(index)]);
      ok = ok && Finite(v[k]);
    }
    // Ground meshes are walked from above whichever way they were wound.
    if (ok) writer.Triangle(v[0], v[1], v[2], {0, 1, 0}, area);
  }
}

}  // namespace

// The listener captures this, so the destructor has to remove it before the object goes. Each
// scene load builds with default settings.
NavMeshWorld::NavMeshWorld(engine::World& world) : world_(&world) {
  sceneLoadedListener_ = world.scenes().AddSceneLoaded([this](int) { Build({}); });
}

// Its holders are components of that World, so the World is still there when the last one goes.
NavMeshWorld::~NavMeshWorld() { world_->scenes().RemoveSceneLoaded(sceneLoadedListener_); }

std::shared_ptr<NavMeshWorld> NavMeshWorld::Acquire(engine::World& world) {
  auto& entries = Entries();
  for (auto& e : entries) {
    if (e.world != &world) continue;
    if (auto live = e.mesh.lock()) return live;
  }
  // Reached only when this World has no live mesh, so its entry here is a dead one. Dead entries
  // of other Worlds go too, which keeps the list short.
  std::erase_if(entries, [&](const Entry& e) { return e.world == &world || e.mesh.expired(); });
  auto mesh = std::make_shared<NavMeshWorld>(world);
  entries.push_back({&world, mesh});
  return mesh;
}

// The pointer carries no ownership: it lasts only while some holder keeps the mesh, so don't store
// it.
NavMeshWorld* NavMeshWorld::Find(const engine::World& world) {
  for (auto& e : Entries()) {
    if (e.world != &world) continue;
    if (auto live = e.mesh.lock()) return live.get();
  }
  return nullptr;
}

// The query works on the mesh by raw pointer, so it goes first.
void NavMeshWorld::Clear() {
  query_.reset();
  mesh_.reset();
}

NavMeshGeometry NavMeshWorld::GatherSources() const {
  NavMeshGeometry geometry;
  GeometryWriter writer(geometry);
  for (NavMeshSource* source : world_->FindObjectsOfType<NavMeshSource>()) {
    // Areas are limited to the 16 that the query mask can select: 20 becomes 15, -1 becomes 0.
    const int area = std::clamp(source->area, 0, 15);
    for (auto* box : source->gameObject().GetComponentsInChildren<physics::BoxCollider>()) {
      // Triggers block nothing and colliders with a rigidbody can move, so neither counts as fixed
      // ground.
      if (box->enabled() && !box->isTrigger && !box->attachedRigidbody()) AddBox(*box, area, writer);
    }
    for (auto* mesh : source->gameObject().GetComponentsInChildren<physics::MeshCollider>()) {
      if (mesh->enabled() && !mesh->isTrigger && !mesh->attachedRigidbody()) AddMesh(*mesh, area, writer);
    }
  }
  return geometry;
}

bool NavMeshWorld::Build(const NavMeshBuildSettings& settings) {
  // Cleared up front, so a failed build leaves no mesh instead of the ground of an earlier scene.
  Clear();
  const NavMeshGeometry geometry = GatherSources();
  if (geometry.triangles.empty()) return false;
  DetourMesh mesh = BuildDetourMesh(geometry, settings);
  if (!mesh) {
    engine::Log::Error("NavMesh -> Build -> the ground gives no mesh");
    return false;
  }
  DetourQuery query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kMaxPathPolys))) return false;
  heightTolerance_ = std::max(settings.cellHeight, 0.05f);
  // Moving the owner leaves the dtNavMesh at its address, so the pointer given to init stays good.
  // Both members are set only after every step has succeeded.
  mesh_ = std::move(mesh);
  query_ = std::move(query);
  return true;
}

// Finds the nearest point within the radius on the areas of the mask; nothing when there is no
// mesh or the input is negative or not finite.
std::optional<NavMeshHit> NavMeshWorld::SamplePosition(const engine::Vector3& centre, float radius, int areaMask) const {
  if (!query_ || !Finite(centre) || !std::isfinite(radius) || radius < 0) return std::nullopt;
  dtQueryFilter filter;
  filter.setIncludeFlags(IncludeFlags(areaMask));
  // The mesh lies within a cell's height of the ground, so height gets that much leeway.
  const float horizontal = std::max(radius, 0.001f);
  // With the initial tolerance of 0.2, a radius of 1 searches 1.2 up and down but 1 sideways.
  const float vertical = radius + heightTolerance_;
  const float c[3] = {centre.x, centre.y, centre.z};
  const float extents[3] = {horizontal, vertical, horizontal};
  dtPolyRef ref = 0;
  float nearest[3] = {};
  if (dtStatusFailed(query_->findNearestPoly(c, extents, &filter, &ref, nearest)) || ref == 0) return std::nullopt;
  const engine::Vector3 point{nearest[0], nearest[1], nearest[2]};
  const float dx = point.x - centre.x;
  const float dz = point.z - centre.z;
  // Detour searches a box, so a hit may lie in its corner: 0.9 off on both x and z is 1.27 away,
  // and a radius of 1 refuses it.
  if (std::sqrt(dx * dx + dz * dz) > horizontal || std::fabs(point.y - centre.y) > vertical) return std::nullopt;
  unsigned char area = 0;
  mesh_->getPolyArea(ref, &area);
  return NavMeshHit{point, engine::Vector3::Distance(point, centre), area};
}

bool NavMeshWorld::CalculatePath(const engine::Vector3& from, const engine::Vector3& to, int areaMask,
                                 NavMeshPath& path) const {
  // Emptied first, so each false return leaves a path that is invalid and has no corners.
  path.ClearCorners();
  if (!query_ || !Finite(from) || !Finite(to)) return false;
  dtQueryFilter filter;
  filter.setIncludeFlags(IncludeFlags(areaMask));
  // Both ends may lie off the mesh, by up to 1 sideways and 2 in height.
  const float extents[3] = {1.0f, 2.0f, 1.0f};
  const float start[3] = {from.x, from.y, from.z};
  const float end[3] = {to.x, to.y, to.z};
  dtPolyRef startRef = 0;
  dtPolyRef endRef = 0;
  float startPoint[3] = {};
  float endPoint[3] = {};
  query_->findNearestPoly(start, extents, &filter, &startRef, startPoint);
  query_->findNearestPoly(end, extents, &filter, &endRef, endPoint);
  // The references start at 0 and stay 0 when no polygon is near, so this covers a miss as well as
  // a failed search.
  if (startRef == 0 || endRef == 0) return false;

  std::vector<dtPolyRef>& polys = polys_;
  polys.resize(kMaxPathPolys);
  int polyCount = 0;
  if (dtStatusFailed(query_->findPath(startRef, endRef, startPoint, endPoint, &filter, polys.data(), &polyCount,
                                      kMaxPathPolys)) ||
      polyCount == 0) {
    return false;
  }
  // When the goal can't be reached, findPath still succeeds and ends at the polygon it found
  // closest to it. Only a last polygon equal to endRef means arrival.
  const bool complete = polys[static_cast<size_t>(polyCount - 1)] == endRef;
  float target[3] = {endPoint[0], endPoint[1], endPoint[2]};
  // A partial path must end on its own last polygon, so the goal is pulled to the closest point
  // there.
  if (!complete) query_->closestPointOnPoly(polys[static_cast<size_t>(polyCount - 1)], endPoint, target, nullptr);

  std::vector<float>& straight = straight_;
  straight.resize(kMaxCorners * 3);
  int cornerCount = 0;
  // Turns the corridor of polygons into the corner points of the shortest line through it, three
  // floats for each.
  if (dtStatusFailed(query_->findStraightPath(startPoint, target, polys.data(), polyCount, straight.data(), nullptr,
                                              nullptr, &cornerCount, kMaxCorners)) ||
      cornerCount == 0) {
    return false;
  }
  path.corners.reserve(static_cast<size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) {
    const size_t k = static_cast<size_t>(i) * 3;
    path.corners.push_back({straight[k], straight[k + 1], straight[k + 2]});
  }
  path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
  return true;
}

}  // namespace navigation
