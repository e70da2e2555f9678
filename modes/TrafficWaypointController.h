#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

// A traffic car: drives in straight lines from waypoint to waypoint of its looped path at its
// own speed, and switches itself off after standing still too long.
class TrafficWaypointController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> waypointsParent;
  std::vector<engine::Ref<engine::GameObject>> waypoints;
  engine::Ref<engine::GameObject> targetWaypoint;
  int targetWaypointIndex = 0;
  float minDistance = 0.1f;
  int lastWaypointIndex = 0;
  bool CarActive = true;
  float SpeedMin = 5;
  float movementSpeed = 0;
  float rotationSpeed = 5;
  std::vector<engine::Ref<engine::GameObject>> wheels;
  bool ParkTriggerStop = true;
  float timerStop = 15;
  float timerStopTemp = 0;

  void Awake() override;
  void Update() override;
  void OnDisable() override;

  void AICarSetting();
  void CheckDistanceToWaypoint(float distance);
};
