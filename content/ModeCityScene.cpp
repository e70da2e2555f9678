/*
 * Turns a built city into the playable mission scene by attaching the game components to its
 * spots, zones, checkpoints and pedestrians, and by creating the manager that ties them together.
 * The scene entry builds the city first and hands over its spots already sorted by story; the
 * shorter overload takes the city's own spot order instead and makes a place for the passenger.
 * Both end in the same four-argument function.
 */
#include "content/ModeCityScene.h"

#include <memory>
#include <string>

#include "content/CityParkTemplates.h"
#include "content/MissionCity.h"
#include "content/MissionCarTemplates.h"
#include "content/ParkingCityScene.h"
#include "content/TrafficTemplates.h"
#include "modes/AIPeopleModeController.h"
#include "modes/CityModeManager.h"
#include "modes/ModeGameFinishSignalTrigger.h"
#include "modes/ModeGameFinishTrigger.h"
#include "modes/ModeTriggerController.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/hud/MinimapProfile.h"
#include "platform/hud/NavigationElement.h"
#include "platform/hud/NavigationElementSettings.h"
#include "platform/ui/Image.h"

namespace content {
namespace {

std::shared_ptr<const hud::NavigationElementSettings> Marker(const char* name, const char* icon, engine::Color color) {
  auto settings = std::make_shared<hud::NavigationElementSettings>();
  settings->name = name;
  settings->iconSprite = icon;
  settings->iconColor = color;
  return settings;
}

engine::GameObject& Make(engine::World& world, std::string name, engine::Transform* parent, engine::Vector3 at = {}) {
  engine::GameObject& object = world.CreateObject(std::move(name), parent);
  object.transform().localPosition = at;
  return object;
}

// The spot's volume stands under a spot object of its own, which drift switches off.
void StartSpot(engine::World& world, engine::GameObject& spot, ModeStoriesList story) {
  auto& trigger = spot.AddComponent<ModeTriggerController>();
  trigger.CurrentModeStories = story;
  // The three parts hang under the volume, so switching off the volume's parent hides them with
  // it. The arrow floats 3 above the volume's origin and the image lies 0.02 above it.
  trigger.ParkAreaUpArrow = &Make(world, "ParkAreaUpArrow", &spot.transform(), {0, 3, 0});
  trigger.ParkAlan = &Make(world, "ParkAlan", &spot.transform());
  trigger.UIParkArea = &Make(world, "UIParkArea", &spot.transform(), {0, 0.02f, 0}).AddComponent<ui::Image>();
  // One settings object, made on the first call and shared by the start spots of later scenes too.
  static const auto marker = Marker("StartSpotMarker", "MinimapStartSpot", {1, 0.8f, 0, 1});
  spot.AddComponent<hud::NavigationElement>().settings = marker;
}

}  // namespace

void BuildModeCity(engine::World& world, const City& city,
                   const std::array<engine::Ref<engine::GameObject>, 4>& storySpots, engine::GameObject* taxiPlace) {
  engine::GameObject& managerObject = world.CreateObject("CityModeManager");
  auto& manager = managerObject.AddComponent<CityModeManager>();
  // Without a spawn point the manager still exists, but it gets no spawn reference and no finish
  // marker is made.
  if (engine::GameObject* spawn = city.spawnPoint.get()) {
    manager.VehicleSpawnPoint = spawn;
    static const auto finish = Marker("FinishMarker", "MinimapFinish", {0, 1, 0, 1});
    spawn->AddComponent<hud::NavigationElement>().settings = finish;
  }
  manager.GPSPrefab = world.resources().LoadTemplate(kGPSPath);
  auto profile = std::make_shared<hud::MinimapProfile>();
  profile->name = "ModeCityMap";
  profile->mapSprite = "ModeCityMinimap";
  manager.mapProfile = profile;

  // The array index is the story, so an empty slot is skipped without moving the later stories.
  for (size_t i = 0; i < storySpots.size(); ++i) {
    if (engine::GameObject* spot = storySpots[i].get()) StartSpot(world, *spot, static_cast<ModeStoriesList>(i));
  }
  // A null place puts a new, parentless passenger at the world's origin.
  engine::GameObject& people = taxiPlace ? *taxiPlace : Make(world, kModeTaxiPeopleName, nullptr);
  AddPassengerFigures(people);
  people.AddComponent<AIPeopleModeController>();
  manager.ModeTaxiPeople = &people;

  for (const auto& zone : city.zones) {
    if (engine::GameObject* z = zone.get()) z->AddComponent<ModeGameFinishTrigger>();
  }
  for (const auto& check : city.checkpoints) {
    if (engine::GameObject* c = check.get()) c->AddComponent<ModeGameFinishSignalTrigger>();
  }
  if (engine::GameObject* walkers = city.pedestrians.get()) AddPedestrians(world, *walkers);
  AddCityTraffic(world, city);
}

void BuildModeCity(engine::World& world, const City& city) {
  std::array<engine::Ref<engine::GameObject>, 4> spots;
  // Spots are taken by position in the list alone: missing ones stay null and those after the
  // fourth are left out.
  for (size_t i = 0; i < city.startSpots.size() && i < spots.size(); ++i) spots[i] = city.startSpots[i];
  const engine::GameObject* taxiSpot = spots[static_cast<size_t>(ModeStoriesList::Taxi)].get();
  engine::Vector3 waiting = taxiSpot ? taxiSpot->transform().position() : engine::Vector3{};
  // A Taxi spot at x 10 puts the passenger at x 13; with no Taxi spot the passenger stands at {3,
  // 0, 0}.
  waiting.x += 3;
  engine::GameObject& people = Make(world, kModeTaxiPeopleName, nullptr, waiting);
  BuildModeCity(world, city, spots, &people);
}

void BuildModeCityScene(engine::World& world) {
  // With no layout the scene gets none of these objects, not even the manager.
  if (const auto mission = BuildMissionCity(world)) {
    BuildModeCity(world, mission->city, mission->storySpots, mission->taxiPeople.get());
  }
}

}  // namespace content
