#pragma once
#include <string>

#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

// A taxi passenger: its children are alternative figures, each with its own animator, of
// which one at a time is shown. The waiting passenger walks to the taxi at a Taxi mission's
// start; the seated one inside the taxi then shows the same figure.
class AIPeopleModeController : public engine::Component {
 public:
  float SpeedMin = 5;  // metres per second
  float movementSpeed = 0;
  float rotationSpeed = 5;
  float minDistance = 1;  // metres
  engine::Transform* targetWaypoint = nullptr;
  engine::Ref<animation::Animator> animator;
  bool WalkActive = false;
  bool IdleActive = false;
  bool SitActive = false;
  std::string AnimIdleName = "Idle";
  std::string AnimWalkName = "Walk";
  std::string AnimSitName = "Sit";
  engine::Vector3 StartPos;
  engine::Quaternion StartRot;
  int RandomChildIndex = 0;

  void Awake() override;
  void Update() override;

  void WalkActiveAnim(engine::Transform* target);
  void IdleActiveAnim();
  void SitActiveAnim();
  void SetActive();
  void SetDeactive();
  void SetReset();
  void CheckDistanceToWaypoint(float currentDistance);
  // The passenger has boarded: the walk is over, it stays hidden until the next reset.
  void EndWalk();

 private:
  // The figure's animator, when the index names a child.
  animation::Animator* FigureAnimator(int index) const;
  void Fire(const std::string& trigger);

  engine::Ref<engine::GameObject> target_;  // reads null once the walk target is gone
};
