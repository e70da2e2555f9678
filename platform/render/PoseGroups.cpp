/*
 * Merges the meshes of several draws into one vertex and index buffer and remembers the result by
 * mesh addresses and material bits. For builds the key, returns the stored group on a match, and
 * otherwise joins the usable parts and uploads them. Poses are not looked at, so the caller must
 * pass parts that share one.
 */
#include "platform/render/PoseGroups.h"

#include <bit>

#include "platform/engine/Log.h"

namespace render {

namespace {

bool Usable(const MeshData& mesh) {
  if (mesh.vertices.empty() || mesh.indices.size() < 3) return false;
  const std::size_t count = mesh.vertices.size();
  for (std::uint32_t i : mesh.indices) {
    if (i >= count) return false;
  }
  return true;
}

}  // namespace

bool PoseGroups::Groupable(const MeshDraw& draw) {
  const MaterialValues& m = draw.material;
  // The key and the merged vertices rely on this: texture and cutout are not part of the key.
  return !draw.still && draw.mesh && !m.texture && !m.cutout && m.colour.a >= 1;
}

const PoseGroup* PoseGroups::For(const std::vector<const MeshDraw*>& parts, std::uint64_t frame) {
  key_.clear();
  for (const MeshDraw* d : parts) {
    const MaterialValues& m = d->material;
    Part part;
    part.mesh = reinterpret_cast<std::uintptr_t>(d->mesh.get());
    part.material = {std::bit_cast<std::uint32_t>(m.colour.r), std::bit_cast<std::uint32_t>(m.colour.g),
                     std::bit_cast<std::uint32_t>(m.colour.b), std::bit_cast<std::uint32_t>(m.colour.a),
                     std::bit_cast<std::uint32_t>(m.metallic), std::bit_cast<std::uint32_t>(m.reflection)};
    part.unlit = m.unlit;
    key_.push_back(part);
  }
  auto found = entries_.find(key_);
  if (found == entries_.end()) {
    Entry entry;
    std::vector<BatchVertex> vertices;
    std::vector<std::uint32_t> indices;
    bool matte = true;
    for (const MeshDraw* d : parts) {
      // Held even when the mesh proves unusable, since its address is in the key as well.
      entry.meshes.push_back(d->mesh);
      const MeshData& mesh = *d->mesh;
      if (!Usable(mesh)) {
        if (!mesh.vertices.empty() || !mesh.indices.empty()) {
          engine::Log::Warning("render: a mesh with indices past its vertices is not drawn");
        }
        continue;
      }
      // Indices shift by the vertices already merged: after a 24-vertex part, index 5 of the next
      // becomes 29.
      const auto first = static_cast<std::uint32_t>(vertices.size());
      for (const Vertex& v : mesh.vertices) vertices.push_back(BatchCorner(v.position, v.normal, d->material));
      // Whole triangles only, in the order the parts would have drawn them.
      for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k) indices.push_back(first + mesh.indices[i + k]);
      }
      matte = matte && Matte(d->material);
      ++entry.group.parts;
    }
    entry.group.matte = matte;
    entry.usable = !indices.empty();
    if (entry.usable) UploadBatch(vertices, indices, entry.group);
    // Stored even without triangles, so the same parts are not checked and warned about again
    // while the entry lives.
    found = entries_.emplace(key_, std::move(entry)).first;
    ++merges_;
  }
  found->second.lastUsed = frame;
  return found->second.usable ? &found->second.group : nullptr;
}

void PoseGroups::Evict(std::uint64_t frame, std::uint64_t idleFrames) {
  // Unsigned subtraction, so `frame` must not be behind lastUsed. With idleFrames 2, an entry used
  // at frame 10 survives frame 12 and goes at 13.
  std::erase_if(entries_, [&](const auto& e) { return frame - e.second.lastUsed > idleFrames; });
}

}  // namespace render
