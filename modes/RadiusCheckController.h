#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

// The target-point generator on the route object, which follows the car. It knows the city's
// free bays (the children of the object named TargetPointsParentName), picks one in a ring
// around the car for a new career level, and every RepeatRate seconds shows the bays near the
// car and hides the others.
class RadiusCheckController : public engine::Component {
 public:
  static inline engine::Ref<RadiusCheckController> Instance;

  std::string TargetPointsParentName;
  engine::Ref<engine::GameObject> TargetPointsParent;
  // The bays were hidden once their parent was found.
  bool TargetPointFind = false;
  float rangeArea = 100;       // outer radius
  float rangeAreaIgnore = 10;  // inner radius
  bool RepeatActive = true;
  float RepeatRate = 1;
  float RepeatRateTimer = 0;
  // Show only bays in front of the player camera.
  bool CheckFrontOnly = false;
  float CheckFrontViewAngle = 60;  // full width of that view cone, degrees
  // The distance (not squared) to the bay examined last.
  float distanceSqr = 0;

  void Awake() override { Instance = this; }
  void Update() override;

  // A uniformly random bay whose distance lies strictly between the two radii, or null when
  // there is none (or the bays' parent is not found yet).
  engine::Transform* RandomSelectTransform();
  void GetInactiveInRadius();
  void AlwaysSetActiveFalse();
};
