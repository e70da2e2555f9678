/*
 * Keeps a fixed pool of traffic cars moving round the spawner by reusing cars instead of creating
 * new ones. Start settles the pool size and zone, then SetUp fills prefabLists one load at a time,
 * leaving the cars switched off. Update starts a PlacementPass at each RepeatRate interval, even
 * while SetUp is still loading. A pass gathers the waypoints in range into transformClasses, waits
 * a frame, then gives each free car one random candidate, which Accepts checks and Place carries
 * out.
 */
#include "modes/EnvironmentalController.h"

#include "frame/AppValueFlags.h"
#include "modes/CityManager.h"
#include "modes/CityModeManager.h"
#include "modes/TrafficWaypointController.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/World.h"
#include "platform/physics/PoseMath.h"

namespace {
constexpr int kLowMemoryMB = 2000;
constexpr int kDriftCategory = 1;
constexpr int kBusSwapChance = 70;
// Positions a bus may be swapped for; the name list holds at least eight names with a bus.
constexpr int kSwapFrom = 2;
constexpr int kSwapTo = 8;
}  // namespace

void EnvironmentalController::Start() {
  if (engine::GameObject* paths = world().Find(TargetPointsParentName)) TargetPointsParent = paths;
  DirectedPointsParent = &world().CreateObject(ResourcesFolderName);
  // Both cuts must come before SetUp, which sizes the pool from prefabCount. With the defaults,
  // low memory gives 12 cars and a range of 200; the drift category then leaves 3.
  if (device::Device::SystemMemorySizeMB() < kLowMemoryMB) {
    prefabCount /= 2;
    rangeArea = rangeArea * 4 / 5;
  }
  if (CityManager::Instance && CityManager::Instance->gameModeCategoryIndex == kDriftCategory) prefabCount /= 4;
  StartCoroutine(SetUp());
}

engine::Routine EnvironmentalController::SetUp() {
  // In mission drift nothing is loaded, so prefabLists keeps what it held and no traffic is added.
  const bool missionDrift = CityModeManager::Instance && AppValueFlags::Held() &&
                            AppValueFlags::Held()->DriftModeActive;
  if (!missionDrift && !prefabListNames.empty()) {
    // Every slot exists as null from the start, so a pass that runs during loading can walk the
    // list and skip the cars still to come.
    prefabLists.assign(static_cast<size_t>(prefabCount > 0 ? prefabCount : 0), nullptr);
    const int names = static_cast<int>(prefabListNames.size());
    for (int i = 0; i < prefabCount; ++i) {
      // Names repeat in turn: with 10 names, slot 12 takes name 2.
      std::string name = prefabListNames[i % names];
      // A bus keeps its slot about 30 times in 100; otherwise a name from positions 2 to 7
      // replaces it, which may be a bus again. Shorter lists are never swapped, as the index could
      // run past their end.
      if (name.find("Bus") != std::string::npos && world().random().Range(0, 100) < kBusSwapChance &&
          names >= kSwapTo) {
        name = prefabListNames[world().random().Range(kSwapFrom, kSwapTo)];
      }
      std::string path = ResourcesFolderName;
      path.append("/").append(name);
      auto request = world().resources().LoadAsync(path);
      // A shared pointer captured in an awaited temporary is released twice by g++ 12's coroutines.
      while (!request->isDone) co_await engine::NextFrame{};
      engine::GameObject* car = world().Instantiate(request->prefab());
      if (!car) {
        // The slot stays empty: passes skip it.
        engine::Log::Warning("SetUp -> EnvironmentalController -> no traffic car template at " + path);
        continue;
      }
      if (engine::GameObject* pool = DirectedPointsParent.get()) car->transform().SetParent(&pool->transform(), true);
      // Being switched off is what marks a car as free for PlaceCars.
      car->SetActive(false);
      prefabLists[i] = car;
    }
  }
  StartCoroutine(PlacementPass());
}

void EnvironmentalController::Update() {
  // The pool's parent is made in Start, so no pass runs before that.
  if (!DirectedPointsParent) return;
  if (RepeatRateTimer > 0) {
    RepeatRateTimer -= static_cast<float>(world().time().deltaTime);
    return;
  }
  RepeatRateTimer = RepeatRate;
  StartCoroutine(PlacementPass());
}

// Gathering and placing fall in different frames, so a candidate can disappear in between.
engine::Routine EnvironmentalController::PlacementPass() {
  RefreshCandidates();
  co_await engine::NextFrame{};
  PlaceCars();
}

void EnvironmentalController::RefreshCandidates() {
  transformClasses.clear();
  engine::GameObject* paths = TargetPointsParent.get();
  if (!paths) return;
  const engine::Vector3 here = transform().position();
  for (engine::Transform* path : paths->transform().Children()) {
    int index = 0;
    for (engine::Transform* point : path->Children()) {
      if (engine::Vector3::Distance(point->position(), here) < rangeArea) {
        transformClasses.push_back({&path->gameObject(), &point->gameObject(), index});
      }
      // Points out of range are counted too, because Place uses the index to find the next point
      // of the path.
      ++index;
    }
  }
}

void EnvironmentalController::PlaceCars() {
  const engine::Vector3 here = transform().position();
  for (const auto& slot : prefabLists) {
    engine::GameObject* car = slot.get();
    if (!car) continue;
    if (car->activeSelf() && engine::Vector3::Distance(car->transform().position(), here) <= rangeArea) continue;
    auto* driver = car->GetComponent<TrafficWaypointController>();
    // The flag goes up before the car is switched off and stays up until Place clears it.
    if (driver) driver->ParkTriggerStop = true;
    car->SetActive(false);
    // Candidates may have gone with their scene object since the list was made.
    std::erase_if(transformClasses, [](const TransformClass& c) { return !c.child || !c.parent; });
    if (transformClasses.empty()) return;
    const TransformClass& candidate =
        transformClasses[world().random().Range(0, static_cast<int>(transformClasses.size()))];
    // One try per car and pass: a refused car stays switched off until a later pass draws another
    // point for it.
    spawnActive = !Accepts(candidate, *car);
    if (spawnActive) continue;
    Place(*car, candidate);
  }
}

bool EnvironmentalController::Accepts(const TransformClass& candidate, const engine::GameObject& car) {
  const engine::Vector3 at = candidate.child->transform().position();
  rangeArroundMyCar = engine::Vector3::Distance(transform().position(), at);
  if (rangeArroundMyCar < RangeIgnoreMyCarPositionDistance) return false;
  for (const auto& slot : prefabLists) {
    const engine::GameObject* other = slot.get();
    // The car being placed is skipped, or its own old position could refuse the point.
    // Switched-off cars do count, at the place where they last stood.
    if (!other || other == &car) continue;
    rangeArroundAICar = engine::Vector3::Distance(other->transform().position(), at);
    if (rangeArroundAICar < TrafficJamDistance) return false;
  }
  return true;
}

void EnvironmentalController::Place(engine::GameObject& car, const TransformClass& candidate) {
  engine::Transform& path = candidate.parent->transform();
  // The path is a loop: on one of 4 points, a car placed at index 3 heads for index 0.
  const int next = candidate.index + 1 < path.childCount() ? candidate.index + 1 : 0;
  engine::GameObject& target = path.GetChild(next)->gameObject();
  auto* driver = car.GetComponent<TrafficWaypointController>();
  if (driver) {
    driver->targetWaypointIndex = next;
    driver->waypointsParent = candidate.parent;
    driver->targetWaypoint = &target;
    // A car switched off at a standstill starts its standstill allowance anew here.
    driver->timerStopTemp = driver->timerStop;
  }
  const engine::Vector3 at = candidate.child->transform().position();
  car.transform().SetPosition(at);
  // Without a usable direction the car keeps its former rotation.
  if (auto look = physics::LookRotation(target.transform().position() - at)) car.transform().SetRotation(*look);
  car.SetActive(true);
  if (driver) {
    driver->AICarSetting();
    driver->ParkTriggerStop = false;
  }
}
