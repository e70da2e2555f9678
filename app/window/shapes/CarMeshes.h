#pragma once
#include <memory>

#include "app/window/shapes/CabinInterior.h"
#include "app/window/shapes/CarBodyShape.h"
#include "platform/render/Frame.h"

namespace shapes {

// The drawn body of one car, one mesh per material: the painted panels (with texture
// coordinates of the car's paint box, where decals land), the roof, the windows, the dark
// trim, chrome, and the head and tail lamps; and what shows through the windows.
struct CarMeshes {
  CarBodyShape shape;
  std::shared_ptr<const render::MeshData> paint, roof, glass, trim, chrome, headlights, taillights;
  CabinInterior cabin;

  static CarMeshes Build(const CarBodyShape& shape, const engine::Vector3& paintCenter,
                         const engine::Vector3& paintSize);
};

}  // namespace shapes
