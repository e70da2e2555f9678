#pragma once
#include <string_view>
#include <vector>

#include "app/window/shapes/MeshCache.h"
#include "platform/render/Frame.h"

namespace engine {
class GameObject;
}

namespace shapes {

// Draws the scenery the city builder and the garage make, recognised by object name: roads
// with their markings, lots, pavements, kerbs, blocks as buildings, walls, parking bay lines,
// barrier gates, traffic lights with the lit lamp, pedestrians, the spot to park in, the showroom.
class CityDrawer {
 public:
  explicit CityDrawer(MeshCache& cache) : cache_(cache) {}

  // False when the object is no scenery this drawer knows.
  bool Draw(engine::GameObject& object, std::vector<render::MeshDraw>& out);

 private:
  void ParkArea(engine::GameObject& o, std::vector<render::MeshDraw>& out);
  void Road(engine::GameObject& o, std::vector<render::MeshDraw>& out);
  void Block(engine::GameObject& o, std::vector<render::MeshDraw>& out);
  void Gate(engine::GameObject& o, std::vector<render::MeshDraw>& out);
  void Lamp(engine::GameObject& o, engine::Color lit, std::vector<render::MeshDraw>& out);
  void Pedestrian(engine::GameObject& o, std::vector<render::MeshDraw>& out);
  void Showroom(engine::GameObject& floor, std::vector<render::MeshDraw>& out);
  // The object's solid box in a colour; false when it has none.
  bool SolidBox(engine::GameObject& o, engine::Color colour, std::vector<render::MeshDraw>& out);

  MeshCache& cache_;
};

}  // namespace shapes
