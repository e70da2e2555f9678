#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "content/CityLayout.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/vehicle/VehicleCamera.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

// What a built city holds, for the scene builders that put their managers on it. Every
// scenery object's name contains "City".
struct City {
  using Objects = std::vector<engine::Ref<engine::GameObject>>;

  engine::Ref<engine::GameObject> root;          // "CityScenery"
  engine::Ref<engine::GameObject> spawnPoint;    // "VehicleSpawnPoint": the car's start pose
  engine::Ref<vehicle::VehicleCamera> camera;    // the chase camera, "CityCamera"
  engine::Ref<engine::GameObject> targetPoints;  // "CityTargetPoints": one child per bay
  engine::Ref<engine::GameObject> trafficPaths;  // "CityTrafficPaths": paths, each with its waypoints
  engine::Ref<engine::GameObject> pedestrians;   // "CityPedestrians"
  // Road and lot surfaces: the navigation sources.
  Objects surfaces;
  Objects bays;           // "CityBay", each over its target point
  Objects gates;          // "CityGate": child 0 the volume, child 1 the barrier
  Objects trafficLights;  // "CityTrafficLight": lamp holder with red, yellow, green
  Objects startSpots;     // "CityStartSpotVolume" trigger volumes, each under its own spot object
  Objects zones;          // no-entry trigger volumes: "CityNoEntryZone", or a red lamp's trigger
  Objects checkpoints;    // "CityCheckpoint" trigger volumes
  Objects borders;        // "CityBorder" trigger volumes inside the edge walls
};

// Names a city's objects use.
inline constexpr const char* kCityTargetPointsName = "CityTargetPoints";
inline constexpr const char* kCityTrafficPathsName = "CityTrafficPaths";
// The tag of what a car may touch without a crash (the ground).
inline constexpr const char* kNonObstacleTag = "NonObstacle";
// The compiled-in layout other tests drive on.
inline constexpr std::string_view kTestLotLayout = "TestLot";
// The parking city of the career, free drive and test drive.
inline constexpr std::string_view kParkingCityLayout = "ParkingCity";

// The centre of a cell on the ground (height 0).
engine::Vector3 CellCentre(const CityLayout& layout, int col, int row);

// Builds the layout's scenery, spawn pose, chase camera and the notification banner and toast
// managers into the world.
City BuildCity(engine::World& world, const CityLayout& layout);
// The same from a compiled-in layout; nothing (logged) when it does not load.
std::optional<City> BuildCity(engine::World& world, std::string_view layoutName);
// The parking city's scenery, built into the scene that hosts the career.
std::optional<City> BuildParkingCity(engine::World& world);

}  // namespace content
