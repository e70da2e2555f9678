#include "app/window/SceneDrawList.h"

#include <utility>

#include "app/window/shapes/DrawPoses.h"
#include "driving/PathLineCreator.h"
#include "frame/VehicleManager.h"
#include "garage/GarageManager.h"
#include "platform/engine/World.h"
#include "platform/hud/NavigationSystem.h"
#include "platform/paint/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/VehicleCamera.h"

namespace app {
namespace {

constexpr const char* kMainCameraTag = "MainCamera";
constexpr float kRouteWidth = 1.1f;
constexpr float kRouteLift = 0.06f;
constexpr const char* kMinimapTarget = "minimap";
constexpr int kMinimapRenewFrames = 6;
constexpr float kMinimapHeight = 150;
// Half the map's height in metres at the closest zoom.
constexpr float kMinimapReach = 25;

void Look(render::View& view, const engine::Transform& t, float fieldOfView) {
  view.position = t.position();
  view.rotation = t.rotation();
  view.fieldOfView = fieldOfView;
}

}  // namespace

void SceneDrawList::Build(int, int, std::vector<render::Scene3D>& scenes) {
  if (scenes.empty()) scenes.resize(1);
  render::Scene3D& scene = scenes.front();
  scene.target.clear();
  scene.meshes.clear();
  scene.spots.clear();
  scene.view = {};
  scene.sun = {};
  scene.ambient = 0.35f;
  scene.clear = GarageManager::Instance ? engine::Color{0.16f, 0.17f, 0.2f, 1} : engine::Color{0.55f, 0.7f, 0.85f, 1};
  taggedCamera_ = nullptr;
  map_ = nullptr;
  for (engine::GameObject* root : world_.Roots()) {
    if (!root->IsPendingDestroy()) Visit(*root, scene);
  }
  PlaceView(scene);
  if (map_ && map_->isActiveAndEnabled() && map_->FollowedObject()) {
    // The offscreen picture goes first; the window's view keeps its draws by moving.
    scenes.resize(2);
    std::swap(scenes[0], scenes[1]);
    Minimap(scenes[1], scenes[0]);
  } else {
    scenes.resize(1);
  }
}

void SceneDrawList::Minimap(const render::Scene3D& main, render::Scene3D& map) {
  const engine::Transform& followed = map_->FollowedObject()->transform();
  map.target = kMinimapTarget;
  map.targetWidth = map.targetHeight = 256;
  // The top-down picture changes slowly: drawn again a few times a second, not every frame.
  map.renewEveryFrames = kMinimapRenewFrames;
  map.clear = {0.12f, 0.13f, 0.15f, 1};
  map.view = {};
  map.view.orthographic = true;
  float zoom = map_->minimapScale;
  if (!(zoom >= 0.05f)) zoom = 0.05f;  // also a zoom that is not a number
  map.view.orthographicSize = kMinimapReach / zoom;
  map.view.nearClip = 1;
  map.view.farClip = kMinimapHeight * 2;
  const engine::Vector3 at = followed.position();
  map.view.position = {at.x, at.y + kMinimapHeight, at.z};
  // Looking straight down, the followed object's heading up the picture.
  map.view.rotation = engine::Quaternion::Euler(90, engine::EulerAngles(followed.rotation()).y, 0);
  map.sun = {};
  map.sun.direction = {0, -1, 0};
  map.ambient = 0.6f;
  map.spots.clear();
  map.meshes = main.meshes;
}

void SceneDrawList::Visit(engine::GameObject& o, render::Scene3D& scene) {
  if (!o.activeSelf()) return;
  if (!taggedCamera_ && o.CompareTag(kMainCameraTag)) taggedCamera_ = &o;
  if (auto* car = o.GetComponent<VehicleManager>()) {
    // The car draws its own parts, from its record and fitted objects.
    cars_.Draw(*car, scene.meshes, &scene.spots);
    return;
  }
  if (o.GetComponent<PathLineCreator>()) RouteLine(o, scene);
  if (!map_) map_ = o.GetComponent<hud::NavigationSystem>();
  if (!city_.Draw(o, scene.meshes)) {
    if (const physics::BoxCollider* box = shapes::SolidBoxOf(o)) {
      if (o.name == "Body") {
        cars_.DrawBoxBody(o, *box, scene.meshes);
      } else {
        const engine::Color colour =
            shapes::ColourOf(o.GetComponent<paint::MeshRenderer>(), 0, {0.62f, 0.58f, 0.5f, 1});
        scene.meshes.push_back(
            {cache_.UnitBox(), shapes::PoseOfBox(o.transform(), *box), shapes::Flat({colour.r, colour.g, colour.b, 1}), o.layer});
      }
    } else if (o.name.rfind("Wheel", 0) == 0 && o.GetComponent<paint::MeshRenderer>()) {
      cars_.DrawPlainWheel(o, scene.meshes);
    }
  }
  for (engine::Transform* child : o.transform().Children()) Visit(child->gameObject(), scene);
}

void SceneDrawList::RouteLine(engine::GameObject& o, render::Scene3D& scene) {
  const auto& line = *o.GetComponent<PathLineCreator>();
  routeScratch_.clear();
  engine::Color colour{0.1f, 0.8f, 1, 1};
  int layer = o.layer;
  for (const auto& arrow : line.PathCreatedObjectList) {
    engine::GameObject* a = arrow.get();
    if (!a || !a->activeInHierarchy()) continue;
    // On the road, under the arrows' float.
    engine::Vector3 p = a->transform().position() - line.pathOffset;
    p.y += kRouteLift;
    routeScratch_.push_back(p);
    colour = shapes::ColourOf(a->GetComponent<paint::MeshRenderer>(), 0, colour);
    layer = a->layer;
  }
  if (routeScratch_.size() < 2) return;
  if (!routeMesh_ || routeScratch_ != routePoints_) {
    routePoints_.swap(routeScratch_);
    shapes::MeshBuilder b;
    b.AddRibbon(routePoints_, kRouteWidth);
    routeMesh_ = b.Share();
  }
  scene.meshes.push_back({routeMesh_, {}, shapes::Flat({colour.r, colour.g, colour.b, 1}, true), layer});
}

void SceneDrawList::PlaceView(render::Scene3D& scene) {
  render::View& view = scene.view;
  if (paint::Camera* camera = paint::Camera::main()) {
    Look(view, camera->transform(), camera->fieldOfView);
    return;
  }
  // The scenes' cameras are their driving and orbit rigs: the tagged object, then the garage's
  // orbit pivot.
  if (taggedCamera_) {
    float fov = 60;
    if (const auto* rig = taggedCamera_->GetComponent<vehicle::VehicleCamera>()) fov = rig->fieldOfView;
    if (const auto* lens = taggedCamera_->GetComponent<paint::Camera>()) fov = lens->fieldOfView;
    Look(view, taggedCamera_->transform(), fov);
    return;
  }
  if (GarageManager* garage = GarageManager::Instance.get()) {
    if (engine::GameObject* pivot = garage->CameraPivot.get(); pivot && pivot->activeInHierarchy()) {
      Look(view, pivot->transform(), 60);
      return;
    }
  }
  // Nothing to look from: a view over the origin.
  view.position = {0, 6, -12};
  view.rotation = engine::Quaternion::Euler(25, 0, 0);
}

}  // namespace app
