#pragma once
#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class TrafficWaypointController;

// The volume ahead of a traffic car: brakes the car smoothly for what enters it and speeds it
// up again once that is gone (left, destroyed or switched off).
class TrafficCarTrigger : public engine::Component {
 public:
  engine::Ref<TrafficWaypointController> trafficWaypointController;
  float movementSpeedTemp = 0;
  int smooth = 30;
  float acceleration = 0.01f;
  engine::RoutineHandle VehicleSpeedChangeTemp;
  // Slot 0 the obstacle's object, slot 1 its owner (the car or lamp it belongs to), or none.
  std::array<engine::Ref<engine::GameObject>, 2> obstacles;
  bool accelerationActive = true;
  std::string ObstacleName;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(physics::Collider& other) override;
  void OnTriggerExit(physics::Collider& other) override;

  void Reset();
  engine::Routine Braking();
  engine::Routine Accelerating();

 private:
  void StartChange(bool accelerate);
  void Release();
};
