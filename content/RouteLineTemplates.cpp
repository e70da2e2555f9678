/*
 * Registers the route line's arrow as a mesh with a tinted material, and puts a trigger box with a
 * OneShotGPSTrigger at the start of each traffic path, so the paths need their waypoints
 * beforehand.
 */
#include "content/RouteLineTemplates.h"

#include <memory>
#include <string>

#include "driving/OneShotGPSTrigger.h"
#include "platform/engine/World.h"
#include "platform/paint/Material.h"
#include "platform/paint/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"

namespace content {

void RegisterRouteLineTemplates(engine::ResourceStore& store) {
  store.RegisterTemplate(std::string(kPathArrowPath), [](engine::GameObject& root) {
    auto mat = std::make_shared<paint::Material>("GPSArrow", "Standard");
    mat->SetColor("_Color", {0.1f, 0.8f, 1, 0.9f});
    root.AddComponent<paint::MeshRenderer>().sharedMaterials = {mat};
  });
}

void AddRouteRefreshVolumes(engine::World& world, const City& city) {
  engine::GameObject* paths = city.trafficPaths.get();
  if (!paths) return;
  engine::GameObject& holder = world.CreateObject("CityGPSRefreshVolumes");
  for (engine::Transform* path : paths->transform().Children()) {
    // A path without waypoints has no first child to stand on.
    if (path->childCount() == 0) continue;
    // Named as scenery, which traffic drives through: it stands on the traffic path.
    engine::GameObject& volume = world.CreateObject("CityGPSRefreshVolume", &holder.transform());
    volume.transform().SetPosition(path->GetChild(0)->position());
    auto& box = volume.AddComponent<physics::BoxCollider>();
    box.isTrigger = true;
    box.size = {8, 3, 8};
    // Raised by half its height, the box spans 0 to 3 above the waypoint and reaches 4 to each
    // side.
    box.center = {0, 1.5f, 0};
    volume.AddComponent<OneShotGPSTrigger>();
  }
}

}  // namespace content
