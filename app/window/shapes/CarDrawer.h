#pragma once
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "app/SceneDescription.h"
#include "app/window/shapes/CarMeshes.h"
#include "app/window/shapes/MeshCache.h"
#include "app/window/shapes/PartMeshes.h"
#include "platform/render/Frame.h"

namespace shapes {

// Draws cars: the game's own cars from their catalogue record and fitted parts, and any other
// car (traffic, obstacles) from its body box. Meshes are made once per car model and part.
class CarDrawer {
 public:
  explicit CarDrawer(MeshCache& cache) : cache_(cache) {}

  // Where the view looks from (none: every car in full): cars far from it are drawn with plainer
  // wheels and only the dash behind their glass, details that there cover a pixel or two.
  void LookFrom(std::optional<engine::Vector3> eye) { eye_ = eye; }

  // The whole car: body, wheels, spoiler, roof parts, neon or shadow, sparks; the head lamps'
  // cones into `spots` (when given) for the player's car with its lights on.
  void Draw(const app::CarLook& car, std::vector<render::MeshDraw>& out, std::vector<render::SpotLight>* spots);
  // A body known only by its box, in its object's colour.
  void DrawBoxBody(const app::BoxCar& car, std::vector<render::MeshDraw>& out);
  // A plain wheel at an object's pose.
  void DrawPlainWheel(const app::PlainWheel& wheel, std::vector<render::MeshDraw>& out);

  // The body meshes a catalogue car is drawn with (made on first use).
  const CarMeshes& BodyOf(const app::CarModel& model, float width);

 private:
  const PartMeshes& Spoiler(int model);
  const PartMeshes& Roof(int model);
  const PartMeshes& Wheel(int model, float radius, bool coarse);
  bool Far(const engine::Vector3& at) const;
  void DrawParts(const app::CarLook& car, const CarMeshes& body, const render::MaterialValues& paint,
                 std::vector<render::MeshDraw>& out);

  MeshCache& cache_;
  std::map<int, CarMeshes> bodies_;
  std::map<std::array<float, 4>, CarMeshes> boxBodies_;
  std::map<int, PartMeshes> spoilers_, roofs_;
  std::map<std::tuple<int, int, bool>, PartMeshes> wheels_;
  std::optional<engine::Vector3> eye_;
};

}  // namespace shapes
