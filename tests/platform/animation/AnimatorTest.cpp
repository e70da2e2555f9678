/*
 * Checks two animation components as plain state holders: the animator's named parameters and
 * triggers, and the hand target and pose weight of the body IK. No animation is played; values are
 * set and read back.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/animation/Animator.h"
#include "platform/animation/FullBodyIK.h"
#include "tests/support/HeadlessWorld.h"

namespace {

TEST(AnimatorTest, ParametersAndTriggersReadBackByName) {
  testing_support::HeadlessWorld h;
  auto& animator = h.world().CreateObject("Barrier").AddComponent<animation::Animator>();
  EXPECT_FALSE(animator.GetBool("IsOpen"));
  animator.SetBool("IsOpen", true);
  animator.SetFloat("Steer", -0.5f);
  animator.SetInteger("Gear", 2);
  animator.SetTrigger("Walk");
  animator.SetTrigger("Sit");
  animator.SetTrigger("Walk");
  animator.ResetTrigger("Sit");
  animator.speed = 0.5f;
  EXPECT_TRUE(animator.GetBool("IsOpen"));
  EXPECT_FALSE(animator.GetBool("isopen"));  // names are exact
  EXPECT_FLOAT_EQ(animator.GetFloat("Steer"), -0.5f);
  EXPECT_EQ(animator.GetInteger("Gear"), 2);
  EXPECT_TRUE(animator.IsTriggerSet("Walk"));
  EXPECT_FALSE(animator.IsTriggerSet("Sit"));
  EXPECT_FALSE(animator.IsTriggerSet("Idle"));
  // The history keeps each SetTrigger call in order, so "Sit" stays in it after its reset and
  // "Walk" appears twice.
  EXPECT_EQ(animator.TriggerHistory(), (std::vector<std::string>{"Walk", "Sit", "Walk"}));
}

TEST(FullBodyIKTest, TargetsMoveBetweenObjectsAndTheHandPoseWeightStaysInRange) {
  testing_support::HeadlessWorld h;
  auto& driver = h.world().CreateObject("Driver");
  auto& ik = driver.AddComponent<animation::FullBodyIK>();
  auto& wheel = h.world().CreateObject("WheelGrip");
  auto& lever = h.world().CreateObject("GearGrip");
  ik.rightHand.target = &wheel;
  ik.rightHand.target = &lever;
  EXPECT_EQ(ik.rightHand.target.get(), &lever);
  h.world().Destroy(&lever);
  h.RunFrame();
  EXPECT_EQ(ik.rightHand.target.get(), nullptr);  // a target that went reads as none

  ik.SetRightHandPoseWeight(0.4f);
  EXPECT_FLOAT_EQ(ik.rightHandPoseWeight, 0.4f);
  ik.SetRightHandPoseWeight(3);
  EXPECT_FLOAT_EQ(ik.rightHandPoseWeight, 1);
  // NaN fails every ordered comparison, so an ordinary clamp could let it through; here it has to
  // end as 0, just as 3 ended as 1.
  ik.SetRightHandPoseWeight(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(ik.rightHandPoseWeight, 0);
}

}  // namespace
