/*
 * Assembles the parking city in a world. The layout is loaded and built first, and the resulting
 * city then supplies the borders, pedestrians, traffic and route volumes to equip. A CityManager
 * is created last and given the spawn point, prefabs, bounds and map settings. If there is no
 * layout, an error is logged and none of this is added.
 */
#include "content/ParkingCityScene.h"

#include <memory>
#include <string>
#include <vector>

#include "content/CareerModeTemplates.h"
#include "content/CityBuilder.h"
#include "content/CityLayout.h"
#include "content/CityParkTemplates.h"
#include "content/RouteLineTemplates.h"
#include "content/TrafficTemplates.h"
#include "modes/CityBorderTrigger.h"
#include "modes/CityManager.h"
#include "modes/CityPeopleTrigger.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/hud/MinimapProfile.h"
#include "platform/hud/NavigationElementSettings.h"
#include "platform/paint/MeshRenderer.h"

namespace content {
namespace {

// Both lists serve registration as well as loading, so a path changed here stays consistent in the
// two places.
constexpr const char* kManSounds[] = {"Sound/People/ManHit1", "Sound/People/ManHit2"};
constexpr const char* kWomanSounds[] = {"Sound/People/WomanHit1", "Sound/People/WomanHit2"};

// Clips that do not load are left out, so the result can be shorter than the path list or even
// empty.
template <size_t N>
std::vector<std::shared_ptr<audio::AudioClip>> Clips(engine::ResourceStore& store, const char* const (&paths)[N]) {
  std::vector<std::shared_ptr<audio::AudioClip>> out;
  for (const char* path : paths) {
    if (auto clip = store.Load<audio::AudioClip>(path)) out.push_back(std::move(clip));
  }
  return out;
}

}  // namespace

// Looks exactly two levels down, at the parts of each person, and equips those with the expected
// figure name. The clips are loaded once, before the loop, for all figures.
void AddPedestrians(engine::World& world, engine::GameObject& people) {
  const auto man = Clips(world.resources(), kManSounds);
  const auto woman = Clips(world.resources(), kWomanSounds);
  int index = 0;
  for (engine::Transform* person : people.transform().Children()) {
    for (engine::Transform* part : person->Children()) {
      engine::GameObject& figure = part->gameObject();
      if (figure.name != "CityPedestrianFigure") continue;
      if (!figure.GetComponent<paint::MeshRenderer>()) figure.AddComponent<paint::MeshRenderer>();
      auto& trigger = figure.AddComponent<CityPeopleTrigger>();
      // The counter moves only for matching figures, so they alternate across the whole crowd,
      // starting with a man.
      trigger.isMan = index++ % 2 == 0;
      trigger.manSounds = man;
      trigger.womanSounds = woman;
    }
  }
}

void RegisterParkingCityTemplates(engine::ResourceStore& store) {
  for (const char* path : kManSounds) audio::RegisterClip(store, path, 1.2f);
  for (const char* path : kWomanSounds) audio::RegisterClip(store, path, 1.2f);
}

void BuildParkingCityScene(engine::World& world) {
  const auto layout = LoadCityLayout(kParkingCityLayout);
  // BuildCity runs only with a layout, so a filled `city` also means `layout` is set; the bounds
  // below rely on that.
  const auto city = layout ? std::optional<City>(BuildCity(world, *layout)) : std::nullopt;
  if (!city) {
    engine::Log::Error("BuildParkingCityScene -> the parking city's layout does not load");
    return;
  }
  for (const engine::Ref<engine::GameObject>& border : city->borders) {
    // The reference may no longer resolve to an object, so it is checked before the trigger is
    // added.
    if (engine::GameObject* volume = border.get()) volume->AddComponent<CityBorderTrigger>();
  }
  if (engine::GameObject* people = city->pedestrians.get()) AddPedestrians(world, *people);
  AddCityTraffic(world, *city);
  AddRouteRefreshVolumes(world, *city);

  auto& manager = world.CreateObject("CityManager").AddComponent<CityManager>();
  manager.VehicleSpawnPoint = city->spawnPoint;
  manager.ParkTriggerControllerPrefab = world.resources().LoadTemplate(kParkTriggerControllerPath);
  manager.GPSPrefab = world.resources().LoadTemplate(kGPSPath);
  manager.editorParkSystem = DefaultParkSystem();
  // Origin followed by size in world units: 40 cells of size 10 would span 400.
  manager.CityBounds = {layout->originX, layout->originZ, static_cast<float>(layout->width()) * layout->cellSize,
                        static_cast<float>(layout->height()) * layout->cellSize};
  auto profile = std::make_shared<hud::MinimapProfile>();
  profile->mapSprite = "ParkingCityMap";
  // Copied from the manager, so CityBounds has to be set before this line for the map to cover the
  // same area.
  profile->worldBounds = manager.CityBounds;
  manager.mapProfile = profile;
  auto spotMarker = std::make_shared<hud::NavigationElementSettings>();
  spotMarker->iconSprite = "ParkArea";
  manager.HUDNavigationElementSettings = spotMarker;
}

}  // namespace content
