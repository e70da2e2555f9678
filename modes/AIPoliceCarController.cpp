/*
 * Steers a car towards the player's current vehicle in small steps over the ground plane. Every
 * repathTime seconds it asks for a new path; between queries it follows the stored corners, and
 * close up or without a path it heads straight for the target. It rests while the target is absent
 * or inactive.
 */
#include "modes/AIPoliceCarController.h"

#include "modes/CityModeManager.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/PoseMath.h"

void AIPoliceCarController::Update() {
  const CityModeManager* manager = CityModeManager::Instance.get();
  const engine::GameObject* target = manager ? manager->currentVehicleData.VehiclePrefab.get() : nullptr;
  if (!target || !target->activeInHierarchy()) return;
  const float dt = static_cast<float>(world().time().deltaTime);
  engine::Transform& self = transform();
  const engine::Vector3 here = self.position();
  const engine::Vector3 goal = target->transform().position();

  repathLeft_ -= dt;
  if (repathLeft_ <= 0) {
    repathLeft_ = repathTime;
    if (navigation::NavMesh::CalculatePath(here, goal, navigation::NavMesh::AllAreas, path_)) {
      // Corner 0 is where the car already stands, so the drive begins at corner 1.
      corner_ = path_.corners.size() > 1 ? 1 : 0;
    } else {
      // Empty corners make the code below head straight for the goal until the next query.
      path_.ClearCorners();
    }
  }
  engine::Vector3 next = goal;
  if (engine::Vector3::Distance(here, goal) > directDistance && corner_ < path_.corners.size()) {
    next = path_.corners[corner_];
    // Height is left out, so a corner on a slope still counts as reached within 1 m.
    if (engine::Vector3::Distance({here.x, 0, here.z}, {next.x, 0, next.z}) < 1 && corner_ + 1 < path_.corners.size()) {
      next = path_.corners[++corner_];
    }
  }
  engine::Vector3 step = next - here;
  step.y = 0;
  const float length = step.Magnitude();
  if (length < 0.01f) return;
  if (auto look = physics::LookRotation(step)) {
    self.SetRotation(physics::Slerp(self.rotation(), *look, engine::Mathf::Clamp01(rotationSpeed * dt)));
  }
  const float most = movementSpeed * dt;
  // Capped at the remaining length, so the car never overshoots its corner.
  self.SetPosition(here + step * ((length < most ? length : most) / length));
}
