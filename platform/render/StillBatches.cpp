#include "platform/render/StillBatches.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <tuple>

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/render/Matrix4.h"

namespace render {

namespace {

// Side of the square areas draws are grouped by, in metres: small enough that a view leaves
// most areas out, large enough that a city is a few dozen of them.
constexpr float kCellSide = 32;
// A triangle reaching further than this from its middle (a lot's or a road's face) goes with
// the other large ones: one batch a layer.
constexpr float kLargeRadius = kCellSide;
constexpr int kLargeCell = 1 << 30;
constexpr std::size_t kKeptSets = 4;

bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
bool Same(const engine::Vector3& a, const engine::Vector3& b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }

bool Same(const MeshDraw& a, const MeshDraw& b) {
  const Pose &p = a.pose, &q = b.pose;
  const MaterialValues &m = a.material, &n = b.material;
  return a.mesh == b.mesh && a.layer == b.layer && Same(p.position, q.position) && Same(p.scale, q.scale) &&
         Same(p.rotation.x, q.rotation.x) && Same(p.rotation.y, q.rotation.y) && Same(p.rotation.z, q.rotation.z) &&
         Same(p.rotation.w, q.rotation.w) && m.colour == n.colour && Same(m.metallic, n.metallic) &&
         Same(m.reflection, n.reflection) && m.unlit == n.unlit;
}

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Usable(const MeshData& mesh) {
  if (mesh.vertices.empty() || mesh.indices.size() < 3) return false;
  const std::size_t count = mesh.vertices.size();
  return std::all_of(mesh.indices.begin(), mesh.indices.end(), [count](std::uint32_t i) { return i < count; });
}

struct Building {
  std::vector<BatchVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<std::uint32_t> draws;  // which of the set's draws it holds pieces of
};

BatchVertex Corner(const MeshDraw& draw, const engine::Vector3& world, std::size_t i, const std::array<float, 9>& normal) {
  const engine::Vector3& n = draw.mesh->vertices[i].normal;
  engine::Vector3 turned{};
  turned.x = normal[0] * n.x + normal[3] * n.y + normal[6] * n.z;
  turned.y = normal[1] * n.x + normal[4] * n.y + normal[7] * n.z;
  turned.z = normal[2] * n.x + normal[5] * n.y + normal[8] * n.z;
  return BatchCorner(world, turned, draw.material);
}

std::vector<StillBatch> Merge(const std::vector<MeshDraw>& draws) {
  // Triangles go by layer, finish and the area their middle lies in, in a fixed order so the same draws
  // always merge the same way; a long road's dashes then lie in the areas they cross.
  std::map<std::tuple<int, bool, int, int>, Building> areas;
  std::vector<engine::Vector3> world;
  // Per area, where each of the draw's vertices went (kNone: not yet).
  constexpr std::uint32_t kNone = ~0u;
  std::map<Building*, std::vector<std::uint32_t>> placed;
  for (std::size_t d = 0; d < draws.size(); ++d) {
    const MeshDraw& draw = draws[d];
    if (!Usable(*draw.mesh)) {
      if (!draw.mesh->vertices.empty() || !draw.mesh->indices.empty()) {
        engine::Log::Warning("render: a mesh with indices past its vertices is not drawn");
      }
      continue;
    }
    const Pose& pose = draw.pose;
    world.clear();
    bool finite = true;
    for (const Vertex& v : draw.mesh->vertices) {
      const engine::Vector3 p =
          pose.position + pose.rotation * engine::Vector3{v.position.x * pose.scale.x, v.position.y * pose.scale.y,
                                                          v.position.z * pose.scale.z};
      finite = finite && Finite(p);
      world.push_back(p);
    }
    // Not a number anywhere: nothing of it would show.
    if (!finite) continue;
    const auto normal = NormalMatrix(pose.rotation, pose.scale);
    // A mirroring scale turns the triangles over: wound the other way they face out again.
    const bool mirrored = pose.scale.x * pose.scale.y * pose.scale.z < 0;
    const std::vector<std::uint32_t>& source = draw.mesh->indices;
    placed.clear();
    for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
      const std::uint32_t corners[3] = {source[i], source[mirrored ? i + 2 : i + 1], source[mirrored ? i + 1 : i + 2]};
      const engine::Vector3 &a = world[corners[0]], &b = world[corners[1]], &c = world[corners[2]];
      const engine::Vector3 middle = (a + b + c) * (1.0f / 3);
      float reach = 0;
      for (const engine::Vector3* p : {&a, &b, &c}) {
        const engine::Vector3 e = *p - middle;
        reach = std::max(reach, e.x * e.x + e.y * e.y + e.z * e.z);
      }
      const bool large = reach > kLargeRadius * kLargeRadius;
      const int cx = large ? kLargeCell : static_cast<int>(std::floor(middle.x / kCellSide));
      const int cz = large ? kLargeCell : static_cast<int>(std::floor(middle.z / kCellSide));
      Building& area = areas[{draw.layer, Matte(draw.material), cx, cz}];
      std::vector<std::uint32_t>& where = placed[&area];
      if (where.empty()) {
        where.assign(world.size(), kNone);
        area.draws.push_back(static_cast<std::uint32_t>(d));
      }
      for (std::uint32_t corner : corners) {
        if (where[corner] == kNone) {
          where[corner] = static_cast<std::uint32_t>(area.vertices.size());
          area.vertices.push_back(Corner(draw, world[corner], corner, normal));
        }
        area.indices.push_back(where[corner]);
      }
    }
  }
  std::vector<StillBatch> batches;
  batches.reserve(areas.size());
  for (const auto& [key, building] : areas) {
    if (building.indices.empty()) continue;
    StillBatch& batch = batches.emplace_back();
    batch.layer = std::get<0>(key);
    batch.matte = std::get<1>(key);
    UploadBatch(building.vertices, building.indices, batch);
    batch.draws = building.draws;
  }
  return batches;
}

}  // namespace

bool StillBatches::Batchable(const MeshDraw& draw) {
  const MaterialValues& m = draw.material;
  return draw.still && draw.mesh && !m.texture && !m.cutout && m.colour.a >= 1;
}

const StillSet& StillBatches::For(const std::vector<const MeshDraw*>& draws, std::uint64_t frame) {
  for (StillSet& set : sets_) {
    if (set.draws.size() != draws.size()) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < draws.size(); ++i) same = Same(set.draws[i], *draws[i]);
    if (!same) continue;
    set.lastUsed = frame;
    return set;
  }
  // Something moved, came or went: the least recently used set makes room.
  if (sets_.size() >= kKeptSets) {
    sets_.erase(std::min_element(sets_.begin(), sets_.end(),
                                 [](const StillSet& a, const StillSet& b) { return a.lastUsed < b.lastUsed; }));
  }
  StillSet& set = sets_.emplace_back();
  set.draws.reserve(draws.size());
  for (const MeshDraw* d : draws) set.draws.push_back(*d);
  set.batches = Merge(set.draws);
  set.lastUsed = frame;
  ++merges_;
  return set;
}

void StillBatches::Evict(std::uint64_t frame, std::uint64_t idleFrames) {
  std::erase_if(sets_, [&](const StillSet& s) { return frame - s.lastUsed > idleFrames; });
}

}  // namespace render
