/*
 * Shows and hides target points by distance and, on request, by view angle. Update first looks up
 * the points' parent by name, then hides its children once, then runs GetInactiveInRadius on a
 * timer. RandomSelectTransform does not depend on that timer: it measures every child, shown or
 * hidden, and needs only the parent to be set.
 */
#include "modes/RadiusCheckController.h"

#include <cmath>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/vehicle/VehicleCamera.h"

namespace {

constexpr float kRadToDeg = 57.29577951308232f;

// Degrees between two directions; 0 when either has no length.
float AngleBetween(const engine::Vector3& a, const engine::Vector3& b) {
  const float lengths = a.Magnitude() * b.Magnitude();
  if (lengths <= 0) return 0;
  // Rounding can push the quotient just past 1, where acos gives NaN; the angle test would then
  // fail and a bay straight ahead could be hidden.
  const float cosine = engine::Mathf::Clamp((a.x * b.x + a.y * b.y + a.z * b.z) / lengths, -1, 1);
  return std::acos(cosine) * kRadToDeg;
}

}  // namespace

void RadiusCheckController::Update() {
  if (!TargetPointsParent) {
    // Cleared so that a parent found later, after an earlier one is gone, also has its bays hidden
    // once.
    TargetPointFind = false;
    if (TargetPointsParentName.empty()) return;
    if (engine::GameObject* parent = world().Find(TargetPointsParentName)) TargetPointsParent = parent;
    return;
  }
  if (!TargetPointFind) {
    TargetPointFind = true;
    AlwaysSetActiveFalse();
  }
  if (!RepeatActive) return;
  if (RepeatRateTimer <= 0) {
    RepeatRateTimer = RepeatRate;
    GetInactiveInRadius();
  } else {
    RepeatRateTimer -= engine::Time::deltaTime();
  }
}

void RadiusCheckController::GetInactiveInRadius() {
  const engine::GameObject* parent = TargetPointsParent.get();
  if (!parent) return;
  const engine::Vector3 here = transform().position();
  // A copy: showing or hiding a bay does not reorder the children, but stay safe.
  const std::vector<engine::Transform*> points = parent->transform().Children();
  for (engine::Transform* point : points) {
    const float d = engine::Vector3::Distance(here, point->position());
    distanceSqr = d;
    if (!CheckFrontOnly) {
      point->gameObject().SetActive(d < rangeArea);
      continue;
    }
    const vehicle::VehicleCamera* camera = vehicle::VehicleCamera::ActivePlayerCamera();
    // Without a camera the pass stops here, and bays not yet reached keep their state.
    if (!camera) return;
    const engine::Transform& eye = camera->transform();
    const engine::Vector3 forward = eye.rotation() * engine::Vector3{0, 0, 1};
    const float angle = AngleBetween(forward, point->position() - eye.position());
    // A 60 degree cone allows 30 degrees to either side: with the default radii, a bay 50 away and
    // 40 degrees off is hidden, while one 8 away is shown at any angle.
    const bool inView = d < rangeArea && angle < CheckFrontViewAngle / 2;
    point->gameObject().SetActive(inView || d < rangeAreaIgnore);
  }
}

engine::Transform* RadiusCheckController::RandomSelectTransform() {
  const engine::GameObject* parent = TargetPointsParent.get();
  if (!parent) return nullptr;
  const engine::Vector3 here = transform().position();
  std::vector<engine::Transform*> candidates;
  for (engine::Transform* point : parent->transform().Children()) {
    const float d = engine::Vector3::Distance(here, point->position());
    if (rangeAreaIgnore < d && d < rangeArea) candidates.push_back(point);
  }
  if (candidates.empty()) return nullptr;
  return candidates[static_cast<size_t>(world().random().Range(0, static_cast<int>(candidates.size())))];
}

void RadiusCheckController::AlwaysSetActiveFalse() {
  const engine::GameObject* parent = TargetPointsParent.get();
  if (!parent) return;
  for (engine::Transform* point : parent->transform().Children()) point->gameObject().SetActive(false);
}
