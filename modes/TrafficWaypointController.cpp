/*
 * Moves a traffic car towards its target waypoint each frame, turning it gradually and rolling its
 * wheels with the step. AICarSetting fills the list of waypoints and CheckDistanceToWaypoint
 * advances the target through it in a loop. Awake leaves the car parked, and Update does nothing
 * while ParkTriggerStop is set or there is no target.
 */
#include "modes/TrafficWaypointController.h"

#include <algorithm>

#include "modes/TrafficCarTrigger.h"
#include "platform/engine/World.h"
#include "platform/physics/PoseMath.h"

void TrafficWaypointController::Awake() {
  // With SpeedMin at 5, an active car draws a speed from 5 to 8 and an inactive one from 5 to 5.5.
  movementSpeed = world().random().Range(SpeedMin, SpeedMin + (CarActive ? 3.0f : 0.5f));
  ParkTriggerStop = true;
  timerStopTemp = timerStop;
}

void TrafficWaypointController::AICarSetting() {
  waypoints.clear();
  if (engine::GameObject* path = waypointsParent.get()) {
    for (engine::Transform* t : path->transform().Children()) waypoints.emplace_back(&t->gameObject());
  }
  // An empty path gives -1; CheckDistanceToWaypoint returns on an empty list before it would use
  // it.
  lastWaypointIndex = static_cast<int>(waypoints.size()) - 1;
}

void TrafficWaypointController::CheckDistanceToWaypoint(float distance) {
  if (distance > minDistance || waypoints.empty()) return;
  ++targetWaypointIndex;
  // With four waypoints the last index is 3, so the step from 3 to 4 wraps to 0.
  if (targetWaypointIndex > lastWaypointIndex) targetWaypointIndex = 0;
  targetWaypoint = waypoints[targetWaypointIndex];
}

void TrafficWaypointController::Update() {
  if (ParkTriggerStop || !targetWaypoint) return;
  const float dt = static_cast<float>(world().time().deltaTime);
  engine::Transform& car = transform();
  const engine::Vector3 here = car.position();
  // A waypoint stands still, so its position is looked up once per waypoint aimed at.
  const engine::GameObject* aimed = targetWaypoint.get();
  const engine::Vector3 aim = aimed->transform().position();
  // On the waypoint itself there is no direction to face: the car keeps its heading.
  if (auto look = physics::LookRotation(aim - here)) {
    car.SetRotation(physics::Slerp(car.rotation(), *look, std::clamp(rotationSpeed * dt, 0.0f, 1.0f)));
  }
  // Measured before this frame's move, so an arrival is noticed one frame later and that frame's
  // move already heads for the new target.
  CheckDistanceToWaypoint(engine::Vector3::Distance(aim, here));
  if (!targetWaypoint) return;
  const engine::Vector3 target = targetWaypoint.get() == aimed ? aim : targetWaypoint->transform().position();
  const float step = movementSpeed * dt;
  const float left = engine::Vector3::Distance(target, here);
  // A step that would reach or pass the target lands on it, so the car cannot overshoot and the
  // division never sees zero. With 2 left and a step of 0.1 the car covers a twentieth of the way.
  car.SetPosition(left <= step || left == 0 ? target : here + (target - here) * (step / left));
  const engine::Quaternion roll = engine::Quaternion::Euler(step * 100, 0, 0);
  for (const auto& wheel : wheels) {
    if (engine::GameObject* w = wheel.get()) w->transform().localRotation = w->transform().localRotation * roll;
  }
  // Standing time adds up only over consecutive frames, since a single forward step refills the
  // timer. A frame with zero deltaTime comes here too but takes nothing off.
  if (step <= 0) {
    timerStopTemp -= dt;
    if (timerStopTemp <= 0) gameObject().SetActive(false);
  } else {
    timerStopTemp = timerStop;
  }
}

void TrafficWaypointController::OnDisable() {
  if (!CarActive) return;
  if (auto* trigger = gameObject().GetComponentInChildren<TrafficCarTrigger>(true)) trigger->Reset();
}
