#pragma once
#include <vector>

#include "app/SceneDescription.h"
#include "platform/engine/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine
namespace hud {
class NavigationSystem;
}

namespace app {

// What the catalogue says the car's body looks like; a plain sedan for a car it lacks.
CarModel CatalogueCarModel(int vehicleID);

// Fills the scene description from the world as it stands: the camera the game looks through,
// its cars, its scenery by kind, the route line and what the minimap follows. Reads the scene
// only.
class SceneSource {
 public:
  explicit SceneSource(engine::World& world) : world_(world) {}
  void Fill(SceneDescription& scene);

 private:
  void Visit(engine::GameObject& object, SceneDescription& scene);
  // `shownAnyway`: the car itself when the picture shows it though its own switch is off.
  void DescribeCar(engine::GameObject& object, SceneDescription& scene,
                   const engine::GameObject* shownAnyway = nullptr);
  void DescribeRoute(engine::GameObject& object, SceneDescription& scene);
  // False when the object is no scenery of a known kind.
  bool DescribeScenery(engine::GameObject& object, SceneDescription& scene);
  void PlaceView(SceneDescription& scene);

  engine::World& world_;
  // Found during the walk: what the view may stand on when no camera component is tagged.
  engine::GameObject* taggedCamera_ = nullptr;
  hud::NavigationSystem* map_ = nullptr;
  // The route's arrows under their float, and the line laid on the road through them.
  std::vector<engine::Vector3> routeArrows_;
  std::vector<engine::Vector3> routeGround_;
};

}  // namespace app
