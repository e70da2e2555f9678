/*
 * Builds two objects for the resource store in code: a parking bay that senses a car and has a
 * colour for each state, and a route object that carries the arrow line. Registration hands the
 * store one builder function per path, and each builder adds components to the root it is given
 * and sets their fields.
 */
#include "content/CityParkTemplates.h"

#include <string>

#include "content/CityBuilder.h"
#include "content/RouteLineTemplates.h"
#include "driving/PathLineCreator.h"
#include "modes/ParkTriggerController.h"
#include "modes/RadiusCheckController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"

namespace content {
namespace {

// A bay's footprint: a car's corner sensors fit inside with some room.
constexpr engine::Vector3 kSpotSize{3, 2, 5.5f};

// The position counts from the parent, so the parts stay with the bay wherever its root is placed.
engine::GameObject& Part(engine::GameObject& parent, const std::string& name, engine::Vector3 at) {
  engine::GameObject& object = parent.world().CreateObject(name, &parent.transform());
  object.transform().localPosition = at;
  return object;
}

void BuildParkingSpot(engine::GameObject& root) {
  auto& volume = root.AddComponent<physics::BoxCollider>();
  volume.isTrigger = true;
  volume.size = kSpotSize;
  // A box extends both ways from its centre: at half its height of 2 it spans y 0 to 2 instead of
  // sinking to -1.
  volume.center = {0, kSpotSize.y / 2, 0};
  auto& spot = root.AddComponent<ParkTriggerController>();
  spot.ParkAreaUpArrow = &Part(root, "ParkAreaUpArrow", {0, 3, 0});
  spot.UIParkArea = &Part(root, "UIParkArea", {0, 0.02f, 0}).AddComponent<ui::Image>();
  // Sits 0.01 below UIParkArea, so the two don't share a height.
  spot.ParkAlan = &Part(root, "ParkAlan", {0, 0.01f, 0});
  spot.uiColorList = {
      {1, 1, 1, 0.6f},         // empty
      {1, 0.6f, 0.1f, 0.8f},   // partly inside
      {0.3f, 0.78f, 0.35f, 1}, // parked
  };
  // Has to follow the filling of the list, as front() on an empty vector is undefined.
  spot.UIParkArea->color = spot.uiColorList.front();
}

void BuildRouteObject(engine::GameObject& root) {
  root.AddComponent<RadiusCheckController>().TargetPointsParentName = kCityTargetPointsName;
  root.AddComponent<navigation::NavMeshAgent>();
  auto& line = root.AddComponent<PathLineCreator>();
  line.PathCreatePrefab = root.world().resources().LoadTemplate(kPathArrowPath);
  // The arrows float just above the road.
  line.pathOffset = {0, 0.3f, 0};
}

}  // namespace

void RegisterCityParkTemplates(engine::ResourceStore& store) {
  store.RegisterTemplate(std::string(kParkTriggerControllerPath), BuildParkingSpot);
  store.RegisterTemplate(std::string(kGPSPath), BuildRouteObject);
}

}  // namespace content
