/*
 * Shows one of several child figures and walks it to a target at a fixed height. SetReset draws
 * the figure, puts the object back at its start pose and sets it idle; WalkActiveAnim then names a
 * target, and Update turns and moves towards it until it is within minDistance, where the figure
 * is hidden and the walk ends. RandomChildIndex is the shared choice that SetActive and the
 * animator lookups follow.
 */
#include "modes/AIPeopleModeController.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/PoseMath.h"

void AIPeopleModeController::Awake() {
  StartPos = transform().position();
  StartRot = transform().rotation();
  // Drawn once per object, between 5 and 5.5 with the default SpeedMin, so several walkers do not
  // keep the same pace.
  movementSpeed = world().random().Range(SpeedMin, SpeedMin + 0.5f);
  SetDeactive();
}

animation::Animator* AIPeopleModeController::FigureAnimator(int index) const {
  engine::Transform* figure = index >= 0 && index < transform().childCount() ? transform().GetChild(index) : nullptr;
  // The true argument includes inactive objects, which is needed because SetReset looks up the
  // animator before the figure is shown.
  return figure ? figure->gameObject().GetComponentInChildren<animation::Animator>(true) : nullptr;
}

void AIPeopleModeController::Fire(const std::string& trigger) {
  if (animation::Animator* a = animator.get()) a->SetTrigger(trigger);
}

void AIPeopleModeController::Update() {
  engine::GameObject* target = target_.get();
  // target_ reads null once the target object is destroyed, while the raw targetWaypoint would
  // dangle; this test keeps the walk off a dead target.
  if (!WalkActive || !target || !targetWaypoint) return;
  const float dt = static_cast<float>(world().time().deltaTime);
  engine::Transform& self = transform();
  const engine::Vector3 to = target->transform().position();
  // Without a usable direction there is no look rotation, and the figure keeps the one it has.
  if (auto look = physics::LookRotation(to - self.position())) {
    self.SetRotation(physics::Slerp(self.rotation(), *look, rotationSpeed * dt));
  }
  // This may end the walk and clear the target, but the goal below uses the copied position, so
  // the last step still finishes.
  CheckDistanceToWaypoint(engine::Vector3::Distance(self.position(), to));
  // The walk keeps the height of the start pose, wherever the target stands.
  const engine::Vector3 goal{to.x, StartPos.y, to.z};
  const engine::Vector3 here = self.position();
  const engine::Vector3 step = goal - here;
  const float length = step.Magnitude();
  const float most = movementSpeed * dt;
  // Moves at most one step and lands exactly on the goal. At speed 5 and 0.02 s, most is 0.1; with
  // 2 m left the step is scaled by 0.05.
  self.SetPosition(length <= most || length == 0 ? goal : here + step * (most / length));
}

void AIPeopleModeController::CheckDistanceToWaypoint(float currentDistance) {
  if (currentDistance > minDistance) return;
  engine::Log::Info("Araçtaki İnsanı Aktif Et");
  SetDeactive();
  EndWalk();
}

void AIPeopleModeController::EndWalk() {
  // Boarded: the hidden figure must not follow the taxi through the city.
  WalkActive = false;
  targetWaypoint = nullptr;
  target_ = nullptr;
}

void AIPeopleModeController::WalkActiveAnim(engine::Transform* target) {
  WalkActive = true;
  IdleActive = false;
  SitActive = false;
  animator = FigureAnimator(RandomChildIndex);
  targetWaypoint = target;
  target_ = target ? &target->gameObject() : nullptr;
  Fire(AnimWalkName);
}

void AIPeopleModeController::IdleActiveAnim() {
  WalkActive = false;
  IdleActive = true;
  SitActive = false;
  Fire(AnimIdleName);
}

void AIPeopleModeController::SitActiveAnim() {
  WalkActive = false;
  IdleActive = false;
  SitActive = true;
  Fire(AnimSitName);
}

void AIPeopleModeController::SetActive() {
  // Hiding all figures first leaves at most one visible, whichever was shown before.
  SetDeactive();
  if (engine::Transform* figure =
          RandomChildIndex >= 0 && RandomChildIndex < transform().childCount() ? transform().GetChild(RandomChildIndex)
                                                                              : nullptr) {
    figure->gameObject().SetActive(true);
  }
  animator = FigureAnimator(RandomChildIndex);
}

void AIPeopleModeController::SetDeactive() {
  for (engine::Transform* figure : transform().Children()) figure->gameObject().SetActive(false);
}

void AIPeopleModeController::SetReset() {
  // Without figures there is nothing to draw from; the pose and the idle state still reset.
  if (transform().childCount() > 0) RandomChildIndex = world().random().Range(0, transform().childCount());
  animator = FigureAnimator(RandomChildIndex);
  SetActive();
  transform().SetPosition(StartPos);
  transform().SetRotation(StartRot);
  // Comes last so the trigger goes to the animator of the figure chosen above.
  IdleActiveAnim();
}
