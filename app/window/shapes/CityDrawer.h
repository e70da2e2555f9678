#pragma once
#include <string_view>
#include <vector>

#include "app/SceneDescription.h"
#include "app/window/shapes/MeshCache.h"
#include "platform/render/Frame.h"

namespace shapes {

// Draws the scenery the city builder and the garage make, by kind: roads with their markings,
// lots, pavements, kerbs, blocks as buildings, walls, parking bay lines, barrier gates, traffic
// lights with the lit lamp, pedestrians, the spot to park in, the showroom, plain boxes.
class CityDrawer {
 public:
  explicit CityDrawer(MeshCache& cache) : cache_(cache) {}

  void Draw(const app::Scenery& scenery, std::vector<render::MeshDraw>& out);

 private:
  void Road(const app::Scenery& s, std::vector<render::MeshDraw>& out);
  void Block(const app::Scenery& s, std::vector<render::MeshDraw>& out);
  void Gate(const app::Scenery& s, std::vector<render::MeshDraw>& out);
  void Pedestrian(const app::Scenery& s, std::vector<render::MeshDraw>& out);
  void Showroom(const app::Scenery& s, std::vector<render::MeshDraw>& out);

  MeshCache& cache_;
};

}  // namespace shapes
