/*
 * Draws the route as a row of pooled arrows along a navigation mesh path. Start builds the pool
 * and opens a five second start window; Update then decides at intervals whether to call
 * SearchTargetBestPath, which others may also call directly. That search hides the old arrows,
 * finds a start point on the mesh, computes the path and hands each pair of corners to
 * InstantiateWayPoint. PoolSizeTemp carries on from segment to segment, so it must be reset by
 * ClearPathWayPrevious before a new line is laid.
 */
#include "driving/PathLineCreator.h"

#include <algorithm>

#include "garage/OrbitMath.h"
#include "modes/CityManager.h"
#include "modes/CityModeManager.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/PoseMath.h"

namespace {

constexpr int kCareer = 0;
constexpr float kOnMesh = 0.5f;
constexpr float kAgentStoppingDistance = 10;
constexpr double kFirstPathWindow = 5;
constexpr float kFirstArrowPitch = 90;
constexpr float kPitchStep = 0.7f;

int DrivingAreas() {
  int mask = 0;
  for (const char* name : {"Walkable", "Not walkable", "Jump"}) {
    const int area = navigation::NavMesh::GetAreaFromName(name);
    // Each area index becomes one bit, so indices 0 and 2 give 1 + 4 = 5. A negative index means
    // the name is unknown, and shifting by it would be undefined.
    if (area >= 0) mask += 1 << area;
  }
  return mask;
}

}  // namespace

void PathLineCreator::Start() {
  navMeshAgent = gameObject().GetComponent<navigation::NavMeshAgent>();
  if (navigation::NavMeshAgent* agent = navMeshAgent.get()) {
    // The agent is used here for its area mask and to hold the path, not to move the object.
    agent->isStopped = true;
    agent->obstacleAvoidance = false;
    agent->autoBraking = false;
    agent->stoppingDistance = kAgentStoppingDistance;
  }
  path = {};
  GrowPool();
  StartCoroutine(FirstCreatePathActiveCheck());
}

void PathLineCreator::GrowPool() {
  PoolActive = false;
  engine::GameObject& parent = world().CreateObject("PathCreateParent");
  PathCreateParent = &parent;
  for (int i = 0; i < PoolSize; ++i) {
    engine::GameObject* arrow = world().Instantiate(PathCreatePrefab, &parent.transform());
    // A plain object stands in when the prefab yields nothing, so the pool still gets PoolSize
    // entries.
    if (!arrow) arrow = &world().CreateObject("PathArrow", &parent.transform());
    arrow->SetActive(false);
    PathCreatedObjectList.emplace_back(arrow);
  }
  PoolActive = true;
}

engine::Routine PathLineCreator::FirstCreatePathActiveCheck() {
  FirstCreatePathActive = false;
  co_await engine::WaitForSeconds(kFirstPathWindow);
  FirstCreatePathActive = true;
}

void PathLineCreator::ClearPathWayPrevious() {
  for (const engine::Ref<engine::GameObject>& arrow : PathCreatedObjectList) {
    if (engine::GameObject* object = arrow.get()) object->SetActive(false);
  }
  PoolSizeTemp = 0;
}

engine::GameObject* PathLineCreator::LineTarget() const {
  // A city manager takes precedence over a mission manager. In a city only the career category has
  // a line; in missions GPSActive decides.
  if (CityManager* city = CityManager::Instance.get()) {
    if (city->gameModeCategoryIndex != kCareer) return nullptr;
    return city->ParkTriggerControllerInScene.get();
  }
  if (CityModeManager* missions = CityModeManager::Instance.get()) {
    return missions->GPSActive ? missions->VehicleSpawnPoint.get() : nullptr;
  }
  return nullptr;
}

void PathLineCreator::Update() {
  engine::GameObject* target = LineTarget();
  if (!target) return;
  if (repeatRateTimer > 0) {
    repeatRateTimer -= static_cast<float>(world().time().deltaTime);
    return;
  }
  // The timer restarts whether or not the line is rebuilt. Beyond StopPathMaxDistance the line is
  // redrawn at each interval; nearer than that the existing arrows stay, except during the start
  // window, when even a close target gets its line.
  repeatRateTimer = repeatRate;
  if (engine::Vector3::Distance(target->transform().position(), transform().position()) > StopPathMaxDistance ||
      !FirstCreatePathActive) {
    SearchTargetBestPath();
  }
}

engine::Vector3 PathLineCreator::GPSGetNearestPosition(engine::Vector3 center, float range) {
  const auto hit = navigation::NavMesh::SamplePosition(center, range, DrivingAreas());
  // The zero vector stands for "nothing found", and callers compare against it, so a real hit
  // exactly at the origin also reads as a miss.
  return hit ? hit->position : engine::Vector3{};
}

bool PathLineCreator::GPSCheckInsideNavmesh(engine::Vector3 center, float range) {
  return navigation::NavMesh::SamplePosition(center, range, navigation::NavMesh::AllAreas).has_value();
}

void PathLineCreator::SearchTargetBestPath() {
  if (PathCreatedObjectList.empty() || !PoolActive) return;
  // Hiding comes before the remaining checks, so a search that fails leaves no outdated line on
  // the road.
  ClearPathWayPrevious();
  navigation::NavMeshAgent* agent = navMeshAgent.get();
  if (!agent) return;
  // TargetPoint wins over TargetPosition; with no object and a zero position there is no target.
  if (!TargetPoint && TargetPosition == engine::Vector3{}) return;

  const engine::Vector3 here = transform().position();
  if (GPSCheckInsideNavmesh(here, kOnMesh)) {
    MyPosition = here;
  } else {
    // Widens the search step by step so that the closest ring with a hit is used. If all three
    // miss, MyPosition keeps its value from an earlier search.
    for (float radius : {0.0f, 5.0f, 10.0f}) {
      const engine::Vector3 nearest = GPSGetNearestPosition(here, radius);
      if (nearest != engine::Vector3{}) {
        MyPosition = nearest;
        break;
      }
    }
  }

  if (CityManager::Instance) {
    const engine::Vector3 to = TargetPoint ? TargetPoint->transform().position() : TargetPosition;
    navigation::NavMesh::CalculatePath(MyPosition, to, agent->areaMask, path);
  } else if (CityModeManager::Instance) {
    const int mask = DrivingAreas();
    if (TargetPoint) {
      navigation::NavMesh::CalculatePath(MyPosition, TargetPoint->transform().position(), mask, path);
    } else if (!navigation::NavMesh::CalculatePath(MyPosition, TargetPosition, mask, path)) {
      // Tries radii of 0, 5 and so on up to 45 around an unreachable target. The path is not
      // computed again here, so the moved TargetPosition counts from the next search.
      for (int i = 0; i < 10; ++i) {
        const engine::Vector3 nearest = GPSGetNearestPosition(TargetPosition, 5.0f * static_cast<float>(i));
        if (nearest != engine::Vector3{}) {
          TargetPosition = nearest;
          break;
        }
      }
    }
  }

  agent->SetPath(path);
  // A segment needs two corners; with fewer, the arrows stay hidden.
  if (path.corners.size() < 2) return;
  for (size_t i = 0; i + 1 < path.corners.size(); ++i) InstantiateWayPoint(path.corners[i], path.corners[i + 1]);

  // The last arrow sits on the target with its heading. With no arrow shown (the car already
  // near the target) or no target object (one being replaced) there is nothing to move.
  engine::GameObject* last = nullptr;
  for (auto it = PathCreatedObjectList.rbegin(); it != PathCreatedObjectList.rend() && !last; ++it) {
    if (engine::GameObject* arrow = it->get(); arrow && arrow->activeSelf()) last = arrow;
  }
  engine::GameObject* target = nullptr;
  if (CityManager* city = CityManager::Instance.get()) {
    target = city->ParkTriggerControllerInScene.get();
  } else if (CityModeManager* missions = CityModeManager::Instance.get()) {
    target = missions->VehicleSpawnPoint.get();
  }
  if (!last || !target) return;
  const engine::Vector3 spot = target->transform().position();
  const engine::Vector3 at = last->transform().position();
  // Only x and z come from the target; the arrow keeps its own height, and below it keeps its own
  // pitch and roll.
  last->transform().SetPosition({spot.x, at.y, spot.z});
  const engine::Vector3 own = orbit_math::EulerAngles(last->transform().localRotation);
  const engine::Vector3 theirs = orbit_math::EulerAngles(target->transform().localRotation);
  last->transform().localRotation = engine::Quaternion::Euler(own.x, theirs.y, own.z);
}

void PathLineCreator::InstantiateWayPoint(engine::Vector3 from, engine::Vector3 to) {
  lerpValue = lerpValueStart;
  // With 10 metres per arrow, a 50 metre segment gets 5 arrows at 0.3, 0.5, 0.7, 0.9 and 1 of the
  // way: the start value 0.1 shifts them forward and the last, 1.1, is clamped. A 4 metre segment
  // rounds to 0 and gets none, which also keeps the division in the loop from meeting zero.
  const int n = engine::Mathf::RoundToInt(engine::Vector3::Distance(from, to) / NumberOfIterations);
  segmentsToCreate = n;
  distanceBetweenTwoPoints = n > 0 ? 1.0f / static_cast<float>(n) : 0;
  for (int k = 1; k <= n; ++k) {
    lerpValue += 1.0f / static_cast<float>(n);
    const float t = engine::Mathf::Clamp01(lerpValue);
    // Once the pool is used up, the rest of the route goes without arrows; the line covers the
    // stretch nearest the car.
    if (PoolSizeTemp >= PoolSize || PoolSizeTemp >= static_cast<int>(PathCreatedObjectList.size())) continue;
    if (engine::GameObject* arrow = PathCreatedObjectList[PoolSizeTemp].get()) {
      arrow->SetActive(true);
      arrow->transform().SetPosition(from + (to - from) * t + pathOffset);
    }
    ++PoolSizeTemp;
  }
  const int count = std::min(PoolSize, static_cast<int>(PathCreatedObjectList.size()));
  // Runs over the whole pool after every segment, so an arrow at the end of one segment is turned
  // again when the next segment places its successor. The final pool entry has no successor and is
  // not turned here.
  for (int d = 0; d + 1 < count; ++d) {
    engine::GameObject* arrow = PathCreatedObjectList[d].get();
    engine::GameObject* next = PathCreatedObjectList[d + 1].get();
    if (!arrow || !next) continue;
    // Two arrows on one point give no direction: the arrow keeps the one it had.
    const auto look = physics::LookRotation(next->transform().position() - arrow->transform().position());
    if (!look) continue;
    // The first arrow gets 90 degrees and each later one 0.7 less, so the eleventh gets 83. Only
    // the yaw comes from the look direction, so height differences between arrows do not tilt
    // them.
    const float pitch = std::max(0.0f, kFirstArrowPitch - kPitchStep * static_cast<float>(d));
    arrow->transform().SetRotation(engine::Quaternion::Euler(pitch, orbit_math::EulerAngles(*look).y, 0));
  }
}
