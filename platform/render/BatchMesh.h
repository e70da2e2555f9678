#pragma once
// Merged meshes whose vertices carry their own material: pieces of many colours and finishes
// drawn with one call.
#include <cstdint>
#include <vector>

#include "platform/render/Frame.h"
#include "platform/render/GpuMesh.h"

namespace render {

struct BatchVertex {
  float position[3];
  float normal[3];
  float colour[4];
  float finish[3];  // metallic, reflection, unlit
};
static_assert(sizeof(BatchVertex) == 13 * sizeof(float), "vertices are uploaded as they lie in memory");

// Held as any uploaded mesh; its vertices lie in the space the merge put them in.
using BatchMesh = GpuMesh;

// Neither metal nor mirror.
inline bool Matte(const MaterialValues& m) { return !(m.metallic > 0) && !(m.reflection > 0); }

BatchVertex BatchCorner(const engine::Vector3& position, const engine::Vector3& normal, const MaterialValues& material);
// Uploads the triangles (not empty) and finds the sphere round them.
void UploadBatch(const std::vector<BatchVertex>& vertices, const std::vector<std::uint32_t>& indices, BatchMesh& mesh);

}  // namespace render
