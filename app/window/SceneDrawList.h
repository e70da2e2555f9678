#pragma once
#include <vector>

#include "app/SceneDescription.h"
#include "app/window/shapes/CarDrawer.h"
#include "app/window/shapes/CityDrawer.h"
#include "app/window/shapes/MeshCache.h"
#include "platform/render/Frame.h"

namespace app {

// The 3D picture of a scene description: the camera's view of the cars, the garage and the
// cities, with shapes made by code, and the minimap's top-down picture. Meshes are made once
// and shared by later frames.
class SceneDrawList {
 public:
  SceneDrawList() : cars_(cache_), city_(cache_) {}
  // Offscreen views (the minimap) first, then the window's.
  void Build(const SceneDescription& description, int width, int height, std::vector<render::Scene3D>& scenes);

 private:
  void Route(const RouteLine& route, render::Scene3D& scene);
  // The minimap's picture: the same world from straight above what the map follows.
  // `low` and `high`: the corners of the scenery's ground plan (x, z), the map kept inside it.
  void Minimap(const MinimapView& view, const render::Scene3D& main, render::Scene3D& map, engine::Vector2 low,
               engine::Vector2 high);

  shapes::MeshCache cache_;
  shapes::CarDrawer cars_;
  shapes::CityDrawer city_;
  // The route line's last points and ribbon, made again only when the points move.
  std::vector<engine::Vector3> routePoints_;
  std::shared_ptr<const render::MeshData> routeMesh_;
};

}  // namespace app
