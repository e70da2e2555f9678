#include "app/window/SceneDrawList.h"

#include <algorithm>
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
  scene.clear = description.indoors ? engine::Color{0.09f, 0.1f, 0.13f, 1} : engine::Color{0.55f, 0.7f, 0.85f, 1};
  for (const Scenery& s : description.scenery) city_.Draw(s, scene.meshes);
  if (description.view.orthographic) {
    cars_.LookFrom(std::nullopt);
  } else {
    cars_.LookFrom(description.view.position);
  }
  for (const BoxCar& car : description.boxCars) cars_.DrawBoxBody(car, scene.meshes);
  for (const PlainWheel& wheel : description.wheels) cars_.DrawPlainWheel(wheel, scene.meshes);
  // The cars draw their own parts; the lamps of the player's car light the road.
  for (const CarLook& car : description.cars) cars_.Draw(car, scene.meshes, &scene.spots);
  Route(description.route, scene);
  if (description.minimap) {
    // The offscreen picture goes first; the window's view keeps its draws by moving.
    scenes.resize(2);
    std::swap(scenes[0], scenes[1]);
    constexpr float kFar = 1e30f;
    engine::Vector2 low{kFar, kFar}, high{-kFar, -kFar};
    for (const Scenery& s : description.scenery) {
      const engine::Vector3& p = s.pose.position;
      low = {std::min(low.x, p.x), std::min(low.y, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.z)};
    }
    Minimap(*description.minimap, scenes[1], scenes[0], low, high);
  } else {
    scenes.resize(1);
  }
}

void SceneDrawList::Minimap(const MinimapView& view, const render::Scene3D& main, render::Scene3D& map,
                            engine::Vector2 low, engine::Vector2 high) {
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
  // Near the city's edge the map stops at it, the followed car off its middle, rather than
  // showing the empty ground beyond; a city smaller than the map stays in its middle.
  auto keepIn = [reach = map.view.orthographicSize](float at, float from, float to) {
    if (from > to) return at;
    if (to - from <= 2 * reach) return (from + to) / 2;
    return std::clamp(at, from + reach, to - reach);
  };
  map.view.position = {keepIn(view.centre.x, low.x, high.x), view.centre.y + kMinimapHeight,
                       keepIn(view.centre.z, low.y, high.y)};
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
