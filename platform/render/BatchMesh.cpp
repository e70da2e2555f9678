/*
 * Turns points, normals and materials into interleaved vertices and places them in GPU buffers
 * that one draw call can use. BatchCorner writes each vertex with its material folded in, and
 * UploadBatch copies the finished lists to the GPU, records their layout in a vertex array and
 * measures a bounding sphere. An OpenGL context must be current during the upload.
 */
#include "platform/render/BatchMesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace render {

// Only plain numbers fit in a vertex: the material's texture, cutout and tolerance are not carried
// over, so a mesh that needs them loses them here.
BatchVertex BatchCorner(const engine::Vector3& position, const engine::Vector3& normal, const MaterialValues& m) {
  BatchVertex v{};
  v.position[0] = position.x;
  v.position[1] = position.y;
  v.position[2] = position.z;
  v.normal[0] = normal.x;
  v.normal[1] = normal.y;
  v.normal[2] = normal.z;
  v.colour[0] = m.colour.r;
  v.colour[1] = m.colour.g;
  v.colour[2] = m.colour.b;
  v.colour[3] = m.colour.a;
  v.finish[0] = m.metallic;
  v.finish[1] = m.reflection;
  v.finish[2] = m.unlit ? 1.0f : 0.0f;
  return v;
}

void UploadBatch(const std::vector<BatchVertex>& vertices, const std::vector<std::uint32_t>& indices, BatchMesh& batch) {
  // Assigning new handles deletes the names the batch held before, so the same BatchMesh can be
  // filled again.
  batch.vertexArray = GlVertexArray(gl::NewVertexArray());
  batch.vertices = GlBuffer(gl::NewBuffer());
  batch.indices = GlBuffer(gl::NewBuffer());
  glBindVertexArray(batch.vertexArray.get());
  glBindBuffer(GL_ARRAY_BUFFER, batch.vertices.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(BatchVertex)), vertices.data(),
               GL_STATIC_DRAW);
  // The vertex array records the index buffer binding, so this must happen while it is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch.indices.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(BatchVertex));
  const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  // Locations 0 to 3 have to match the vertex shader's inputs.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(BatchVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(BatchVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(BatchVertex, colour)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(BatchVertex, finish)));
  glBindVertexArray(0);
  batch.indexCount = static_cast<GLsizei>(indices.size());
  // front() needs at least one vertex.
  engine::Vector3 low{vertices.front().position[0], vertices.front().position[1], vertices.front().position[2]};
  engine::Vector3 high = low;
  for (const BatchVertex& v : vertices) {
    low = {std::min(low.x, v.position[0]), std::min(low.y, v.position[1]), std::min(low.z, v.position[2])};
    high = {std::max(high.x, v.position[0]), std::max(high.y, v.position[1]), std::max(high.z, v.position[2])};
  }
  // The centre is the middle of the bounding box. Corners (0, 0, 0) and (4, 0, 2) give (2, 0, 1)
  // and a radius of sqrt(5), about 2.24.
  batch.centre = (low + high) * 0.5f;
  float radius = 0;
  for (const BatchVertex& v : vertices) {
    const float dx = v.position[0] - batch.centre.x, dy = v.position[1] - batch.centre.y, dz = v.position[2] - batch.centre.z;
    // Holds the squared distance until the loop ends, which saves a root per vertex.
    radius = std::max(radius, dx * dx + dy * dy + dz * dz);
  }
  batch.radius = std::sqrt(radius);
}

}  // namespace render
