/*
 * Fails a traffic-rules mission when the car passes a checkpoint without signalling the turn
 * towards the finish. OnTriggerEnter takes the car and the finish marker from CityModeManager and
 * asks LeftOrRight for the side. Side 2 demands nothing; sides 0 and 1 are compared with the
 * indicator the car shows.
 */
#include "modes/ModeGameFinishSignalTrigger.h"

#include <cmath>
#include <string>

#include "modes/CityModeManager.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PoseMath.h"
#include "platform/vehicle/VehicleController.h"

namespace {

float AngleDegrees(const engine::Vector3& a, const engine::Vector3& b) {
  const float la = a.Magnitude();
  const float lb = b.Magnitude();
  if (la == 0 || lb == 0) return 0;
  // Rounding can push the quotient just past 1 or -1, where acos gives NaN.
  const float cosine = engine::Mathf::Clamp(physics::Dot(a, b) / (la * lb), -1, 1);
  return std::acos(cosine) * 57.29577951308232f;
}

engine::Vector3 Flat(engine::Vector3 v) {
  v.y = 0;
  return v;
}

}  // namespace

int ModeGameFinishSignalTrigger::LeftOrRight(const engine::Transform& player, const engine::Transform& target) {
  // The finish as seen from the car: its offset, not its world position.
  const engine::Vector3 direction = Flat(target.position() - player.position());
  const engine::Quaternion turn = player.rotation();
  const float a = AngleDegrees(direction, Flat(turn * engine::Vector3{0, 0, 1}));
  const float b = AngleDegrees(direction, Flat(turn * engine::Vector3{1, 0, 0}));
  // b is the same for a point ahead and its mirror behind, so a rules out the rear half first. A
  // finish 45 degrees right of ahead has b = 45, so 1; 20 degrees right has b = 70, so 2; 45
  // degrees left has b = 135, so 0.
  if (a >= 90) return 2;
  if (b < 60) return 1;
  if (b > 120) return 0;
  return 2;
}

void ModeGameFinishSignalTrigger::OnTriggerEnter(physics::Collider& other) {
  if (other.gameObject().tag != "Player") return;
  CityModeManager* manager = CityModeManager::Instance.get();
  if (!manager || !manager->TempTrafficRules) return;
  engine::GameObject* car = manager->currentVehicleData.VehiclePrefab.get();
  engine::GameObject* marker = manager->VehicleSpawnPoint.get();
  // While a swapped car loads there is no car to judge.
  if (!car || !marker) return;
  const int side = LeftOrRight(car->transform(), marker->transform());
  if (side == 2) {
    engine::Log::Info("UNNECESSARY SIGNAL");
    return;
  }
  const auto* controller = car->GetComponent<vehicle::VehicleController>();
  const vehicle::IndicatorsOn wanted = side == 1 ? vehicle::IndicatorsOn::Right : vehicle::IndicatorsOn::Left;
  // A car without a controller counts as not signalling and fails too.
  if (!controller || controller->indicatorsOn != wanted) manager->GameModeFinish(false);
}
