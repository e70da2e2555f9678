#pragma once
#include <vector>

#include "modes/RouteLine.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshPath.h"

// The route line on the route object: arrows on the road from the player's car (the route
// object follows it) to the target, along a path of the navigation mesh, from a fixed pool.
// The city managers write its target.
class PathLineCreator : public RouteLine {
 public:
  float repeatRate = 0.5f;
  float repeatRateTimer = 0;
  std::vector<engine::Ref<engine::GameObject>> PathCreatedObjectList;  // the arrow pool
  engine::Ref<engine::GameObject> PathCreateParent;
  engine::Prefab PathCreatePrefab;
  float lerpValueStart = 0.1f;
  float NumberOfIterations = 10;  // metres of road per arrow
  float lerpValue = 0;
  float distanceBetweenTwoPoints = 0;
  int segmentsToCreate = 0;
  engine::Ref<navigation::NavMeshAgent> navMeshAgent;
  navigation::NavMeshPath path;
  int PoolSize = 20;
  int PoolSizeTemp = 0;  // arrows in use since the last clear
  bool PoolActive = false;
  engine::Vector3 MyPosition{};
  // False during the first 5 s after the route object starts or a city resets.
  bool FirstCreatePathActive = false;
  float StopPathMaxDistance = 50;

  void Start() override;
  void Update() override;

  // Rebuilds the line now.
  void SearchTargetBestPath();
  // Places the arrows of one path segment, then turns the pool along the line.
  void InstantiateWayPoint(engine::Vector3 from, engine::Vector3 to);
  // Clears FirstCreatePathActive, waits 5 s, sets it.
  engine::Routine FirstCreatePathActiveCheck() override;
  // Hides every arrow of the pool.
  void ClearPathWayPrevious() override;
  void GrowPool();
  // The nearest point of the driving areas within the range; zero when there is none.
  static engine::Vector3 GPSGetNearestPosition(engine::Vector3 center, float range);
  // A point of the mesh of any area lies within the range.
  static bool GPSCheckInsideNavmesh(engine::Vector3 center, float range);

 private:
  // The spot or finish marker the line leads to in this scene, or null when none is shown.
  engine::GameObject* LineTarget() const;
};
