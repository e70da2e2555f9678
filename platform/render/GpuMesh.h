#pragma once
// A mesh uploaded to the GPU: its buffers and the sphere a view can leave it out by.
#include "platform/engine/Math.h"
#include "platform/render/GlHandle.h"

namespace render {

struct GpuMesh {
  GlVertexArray vertexArray;
  GlBuffer vertices;
  GlBuffer indices;
  GLsizei indexCount = 0;
  // A sphere round the vertices, in the space they lie in: what a view can leave out.
  engine::Vector3 centre{};
  float radius = 0;
};

}  // namespace render
