/*
 * Uploads meshes to GL buffers on first request and hands back the same upload until the source
 * object is replaced or evicted. Get looks the mesh up by address, checks through a weak reference
 * that it is still the same object, and otherwise validates and uploads it anew. Unusable meshes
 * keep an entry too, so their indices are scanned and the warning logged once, not on each
 * request. The GL context must be current wherever an upload is made or dropped.
 */
#include "platform/render/MeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/render/IdleEviction.h"

namespace render {

static_assert(sizeof(Vertex) == 8 * sizeof(float), "vertices are uploaded as they lie in memory");

namespace {

bool Usable(const MeshData& mesh) {
  if (mesh.vertices.empty() || mesh.indices.size() < 3) return false;
  // Indices are 32-bit, so the count must fit before the cast below, or it would wrap and the
  // range check would compare against a wrong number.
  if (mesh.vertices.size() > std::numeric_limits<std::uint32_t>::max()) return false;
  const auto count = static_cast<std::uint32_t>(mesh.vertices.size());
  for (std::uint32_t index : mesh.indices) {
    if (index >= count) return false;
  }
  return true;
}

void Upload(const MeshData& mesh, GpuMesh& gpu) {
  gpu.vertexArray = GlVertexArray(gl::NewVertexArray());
  gpu.vertices = GlBuffer(gl::NewBuffer());
  gpu.indices = GlBuffer(gl::NewBuffer());
  // The vertex array records the index buffer binding and the attribute layout, so it must be
  // bound before either is set.
  glBindVertexArray(gpu.vertexArray.get());
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  // Whole triangles only.
  const std::size_t indexCount = mesh.indices.size() / 3 * 3;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glBindVertexArray(0);
  gpu.indexCount = static_cast<GLsizei>(indexCount);
  engine::Vector3 low = mesh.vertices.front().position, high = low;
  for (const Vertex& v : mesh.vertices) {
    low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y), std::min(low.z, v.position.z)};
    high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y), std::max(high.z, v.position.z)};
  }
  // The sphere sits at the middle of the bounding box and reaches the farthest vertex: points at x
  // = 0 and x = 4 give centre 2, squared distance 4, radius 2.
  gpu.centre = (low + high) * 0.5f;
  float radius = 0;
  for (const Vertex& v : mesh.vertices) {
    const engine::Vector3 d = v.position - gpu.centre;
    radius = std::max(radius, d.x * d.x + d.y * d.y + d.z * d.z);
  }
  gpu.radius = std::sqrt(radius);
}

}  // namespace

const GpuMesh* MeshCache::Get(const std::shared_ptr<const MeshData>& mesh, std::uint64_t frame) {
  if (!mesh) return nullptr;
  // A first request creates an entry with an empty owner, which cannot match a live mesh and so
  // takes the upload path.
  Entry& entry = entries_[mesh.get()];
  // A new object at a freed one's address is another mesh: the old upload does not count.
  if (entry.owner.lock() != mesh) {
    entry = Entry{};
    entry.owner = mesh;
    entry.usable = Usable(*mesh);
    if (entry.usable) {
      Upload(*mesh, entry.gpu);
    } else if (!mesh->vertices.empty() || !mesh->indices.empty()) {
      engine::Log::Warning("render: a mesh with indices past its vertices is not drawn");
    }
  }
  entry.lastUsed = frame;
  return entry.usable ? &entry.gpu : nullptr;
}

void MeshCache::Evict(std::uint64_t frame, std::uint64_t idleFrames) { EvictIdle(entries_, frame, idleFrames); }

}  // namespace render
