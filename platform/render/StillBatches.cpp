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

struct BatchVertex {
  float position[3];
  float normal[3];
  float colour[4];
  float finish[3];  // metallic, reflection, unlit
};
static_assert(sizeof(BatchVertex) == 13 * sizeof(float), "vertices are uploaded as they lie in memory");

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
  const MaterialValues& m = draw.material;
  BatchVertex v{};
  v.position[0] = world.x;
  v.position[1] = world.y;
  v.position[2] = world.z;
  for (std::size_t row = 0; row < 3; ++row) v.normal[row] = normal[row] * n.x + normal[3 + row] * n.y + normal[6 + row] * n.z;
  v.colour[0] = m.colour.r;
  v.colour[1] = m.colour.g;
  v.colour[2] = m.colour.b;
  v.colour[3] = m.colour.a;
  v.finish[0] = m.metallic;
  v.finish[1] = m.reflection;
  v.finish[2] = m.unlit ? 1.0f : 0.0f;
  return v;
}

void Upload(const Building& b, StillBatch& batch) {
  batch.vertexArray = GlVertexArray(gl::NewVertexArray());
  batch.vertices = GlBuffer(gl::NewBuffer());
  batch.indices = GlBuffer(gl::NewBuffer());
  glBindVertexArray(batch.vertexArray.get());
  glBindBuffer(GL_ARRAY_BUFFER, batch.vertices.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(BatchVertex)), b.vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch.indices.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.indices.size() * sizeof(std::uint32_t)),
               b.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(BatchVertex));
  const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(BatchVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(BatchVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(BatchVertex, colour)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(BatchVertex, finish)));
  glBindVertexArray(0);
  batch.indexCount = static_cast<GLsizei>(b.indices.size());
  batch.draws = b.draws;
  engine::Vector3 low{b.vertices.front().position[0], b.vertices.front().position[1], b.vertices.front().position[2]};
  engine::Vector3 high = low;
  for (const BatchVertex& v : b.vertices) {
    low = {std::min(low.x, v.position[0]), std::min(low.y, v.position[1]), std::min(low.z, v.position[2])};
    high = {std::max(high.x, v.position[0]), std::max(high.y, v.position[1]), std::max(high.z, v.position[2])};
  }
  batch.centre = (low + high) * 0.5f;
  float radius = 0;
  for (const BatchVertex& v : b.vertices) {
    const float dx = v.position[0] - batch.centre.x, dy = v.position[1] - batch.centre.y, dz = v.position[2] - batch.centre.z;
    radius = std::max(radius, dx * dx + dy * dy + dz * dz);
  }
  batch.radius = std::sqrt(radius);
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
    Upload(building, batch);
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
