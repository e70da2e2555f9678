#pragma once
#include <vector>

#include "app/window/shapes/CarDrawer.h"
#include "app/window/shapes/CityDrawer.h"
#include "app/window/shapes/MeshCache.h"
#include "platform/render/Frame.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine
namespace hud {
class NavigationSystem;
}

namespace app {

// The 3D picture of the world as it stands: the main camera's view of the cars, the garage and
// the cities, with shapes made by code. Reads the scene only; meshes are made once and shared
// by later frames.
class SceneDrawList {
 public:
  explicit SceneDrawList(engine::World& world) : world_(world), cars_(cache_), city_(cache_) {}
  // Offscreen views (the minimap) first, then the window's.
  void Build(int width, int height, std::vector<render::Scene3D>& scenes);

 private:
  void Visit(engine::GameObject& object, render::Scene3D& scene);
  void RouteLine(engine::GameObject& object, render::Scene3D& scene);
  void PlaceView(render::Scene3D& scene);
  // The minimap's picture: the same world from straight above what the map follows.
  void Minimap(const render::Scene3D& main, render::Scene3D& map);

  engine::World& world_;
  shapes::MeshCache cache_;
  shapes::CarDrawer cars_;
  shapes::CityDrawer city_;
  // Found during the walk: what the view may stand on when no camera component is tagged.
  engine::GameObject* taggedCamera_ = nullptr;
  hud::NavigationSystem* map_ = nullptr;
  // The route line's last points and ribbon, made again only when the points move.
  std::vector<engine::Vector3> routePoints_, routeScratch_;
  std::shared_ptr<const render::MeshData> routeMesh_;
};

}  // namespace app
