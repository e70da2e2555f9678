#pragma once
#include <vector>

#include "platform/render/Frame.h"

namespace engine {
class World;
}

namespace app {

// The 3D picture of the world as it stands: the main camera's view of the cars, the garage and
// the cities, with shapes made by code. Reads the scene only.
class SceneDrawList {
 public:
  explicit SceneDrawList(engine::World& world) : world_(world) {}
  // Offscreen views (the minimap) first, then the window's.
  void Build(int width, int height, std::vector<render::Scene3D>& scenes);

 private:
  engine::World& world_;
};

}  // namespace app
