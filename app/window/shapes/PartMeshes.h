#pragma once
#include <memory>

#include "platform/render/Frame.h"

namespace shapes {

// A fitted part, one mesh per material: the panels that take the car's paint, the bare
// (carbon, rubber) ones, and lamps. Any of them may be empty.
struct PartMeshes {
  std::shared_ptr<const render::MeshData> paint, bare, lamps;

  // Each model number gives its own shape; numbers outside the range wrap round. Spoilers
  // stand on the rear deck, roof parts on the roof (their origin), wheels turn round x.
  static PartMeshes Spoiler(int model);
  static PartMeshes Roof(int model);
  // `paint` is the rim, `bare` the tyre, `lamps` the dark barrel behind the spokes. `coarse`:
  // for a wheel too far off for its edges to show, half the sides and no barrel or hub.
  static PartMeshes Wheel(int model, float radius, bool coarse = false);
};

}  // namespace shapes
