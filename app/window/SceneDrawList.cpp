#include "app/window/SceneDrawList.h"

#include <utility>

#include "app/window/shapes/DrawPoses.h"

namespace app {
namespace {

constexpr float kRouteWidth = 1.1f;
constexpr const char* kMinimapTarget = "minimap";
constexpr int kMinimapRenewFrames = 6;
constexpr float kMinimapHeight = 150;
// Half the map's height in metres at the closest zoom.
constexpr float kMinimapReach = 25;

}  // namespace

void SceneDrawList::Build(const SceneDescription& description, int, int, std::vector<render::Scene3D>& scenes) {
  if (scenes.empty()) scenes.resize(1);
  render::Scene3D& scene = scenes.front();
  scene.target.clear();
  scene.meshes.clear();
  scene.spots.clear();
  scene.view = description.view;
  scene.sun = {};
  scene.ambient = 0.35f;
  scene.clear = description.indoors ? engine::Color{0.16f, 0.17f, 0.2f, 1} : engine::Color{0.55f, 0.7f, 0.85f, 1};
  for (const Scenery& s : description.scenery) city_.Draw(s, scene.meshes);
  for (const BoxCar& car : description.boxCars) cars_.DrawBoxBody(car, scene.meshes);
  for (const PlainWheel& wheel : description.wheels) cars_.DrawPlainWheel(wheel, scene.meshes);
  // The cars draw their own parts; the lamps of the player's car light the road.
  for (const CarLook& car : description.cars) cars_.Draw(car, scene.meshes, &scene.spots);
  Route(description.route, scene);
  if (description.minimap) {
    // The offscreen picture goes first; the window's view keeps its draws by moving.
    scenes.resize(2);
    std::swap(scenes[0], scenes[1]);
    Minimap(*description.minimap, scenes[1], scenes[0]);
  } else {
    scenes.resize(1);
  }
}

void SceneDrawList::Minimap(const MinimapView& view, const render::Scene3D& main, render::Scene3D& map) {
  map.target = kMinimapTarget;
  map.targetWidth = map.targetHeight = 256;
  // The top-down picture changes slowly: drawn again a few times a second, not every frame.
  map.renewEveryFrames = kMinimapRenewFrames;
  map.clear = {0.12f, 0.13f, 0.15f, 1};
  map.view = {};
  map.view.orthographic = true;
  float zoom = view.zoom;
  if (!(zoom >= 0.05f)) zoom = 0.05f;  // also a zoom that is not a number
  map.view.orthographicSize = kMinimapReach / zoom;
  map.view.nearClip = 1;
  map.view.farClip = kMinimapHeight * 2;
  map.view.position = {view.centre.x, view.centre.y + kMinimapHeight, view.centre.z};
  // Looking straight down, the followed object's heading up the picture.
  map.view.rotation = engine::Quaternion::Euler(90, view.heading, 0);
  map.sun = {};
  map.sun.direction = {0, -1, 0};
  map.ambient = 0.6f;
  map.spots.clear();
  map.meshes = main.meshes;
}

void SceneDrawList::Route(const RouteLine& route, render::Scene3D& scene) {
  if (route.points.size() < 2) return;
  if (!routeMesh_ || route.points != routePoints_) {
    routePoints_ = route.points;
    shapes::MeshBuilder b;
    b.AddRibbon(routePoints_, kRouteWidth);
    routeMesh_ = b.Share();
  }
  const engine::Color c = route.colour;
  scene.meshes.push_back({routeMesh_, {}, shapes::Flat({c.r, c.g, c.b, 1}, true), route.layer});
}

}  // namespace app
