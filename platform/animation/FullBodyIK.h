#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace animation {

// One limb's goal: the object the limb reaches for and how strongly (0 free, 1 on it).
struct IKEffector {
  engine::Ref<engine::GameObject> target;
  float positionWeight = 1;
  float rotationWeight = 1;
};

// A full-body inverse-kinematics rig on a figure. Targets can be reassigned at any time (the
// seated driver's hands move between wheel, gear lever and handbrake); solving the pose is
// left to a renderer, so headless the rig only holds what it was told.
class FullBodyIK : public engine::Component {
 public:
  engine::Ref<engine::GameObject> headTarget;
  IKEffector body;  // pelvis
  IKEffector leftHand;
  IKEffector rightHand;
  IKEffector leftFoot;
  IKEffector rightFoot;
  // How far the right hand closes into its grip pose, 0..1.
  float rightHandPoseWeight = 0;

  void SetRightHandPoseWeight(float weight);
};

}  // namespace animation
