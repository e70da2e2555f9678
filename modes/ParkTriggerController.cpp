/*
 * Turns trigger contacts into a finished level. The trigger callbacks only set or clear the four
 * corner flags by matching collider names; Update reads those flags, refreshes the spot's look and
 * the chase camera, and runs the countdown. When the countdown ends, it latches parking and calls
 * ParkActive, which plays a sound and ends the level through CityManager.
 */
#include "modes/ParkTriggerController.h"

#include "frame/SoundID.h"
#include "frame/SoundManager.h"
#include "modes/CityManager.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleCamera.h"

void ParkTriggerController::OnTriggerEnter(physics::Collider& other) { MarkCorners(other.gameObject().name, true); }

void ParkTriggerController::OnTriggerStay(physics::Collider& other) { MarkCorners(other.gameObject().name, true); }

void ParkTriggerController::OnTriggerExit(physics::Collider& other) { MarkCorners(other.gameObject().name, false); }

void ParkTriggerController::MarkCorners(const std::string& colliderName, bool inside) {
  // A substring match, so a sensor named FrontLeftTrigger (1) still counts. The empty check
  // matters because find returns 0 for an empty string, which would let every collider set that
  // corner.
  const auto named = [&](const std::string& sensor) {
    return !sensor.empty() && colliderName.find(sensor) != std::string::npos;
  };
  if (named(FrontLeftTriggerName)) frontLeft = inside;
  if (named(FrontRightTriggerName)) frontRight = inside;
  if (named(BackLeftTriggerName)) backLeft = inside;
  if (named(BackRightTriggerName)) backRight = inside;
}

void ParkTriggerController::ShowCorners(int colorIndex, bool anyInside) {
  if (vehicle::VehicleCamera* camera = vehicle::VehicleCamera::ActivePlayerCamera()) {
    camera->useOrbitInChaseMode = !anyInside;
    camera->useOcclusion = !anyInside;
  }
  if (engine::GameObject* arrow = ParkAreaUpArrow.get()) arrow->SetActive(!anyInside);
  if (ui::Image* area = UIParkArea.get()) {
    if (colorIndex < static_cast<int>(uiColorList.size())) area->color = uiColorList[static_cast<size_t>(colorIndex)];
  }
  if (engine::GameObject* alan = ParkAlan.get()) alan->SetActive(!anyInside);
}

void ParkTriggerController::Update() {
  if (parking) return;
  const int inside = int{frontLeft} + int{frontRight} + int{backLeft} + int{backRight};
  ShowCorners(inside == 4 ? 2 : inside > 0 ? 1 : 0, inside > 0);

  // While an ended attempt waits on its popup or end screen the car may stand frozen in the
  // spot: counting there would pay the level a second time.
  const CityManager* city = CityManager::Instance.get();
  const bool attemptOver = city && city->GameEndActive;
  if (inside == 4 && !attemptOver) {
    if (timer <= 0) {
      // Set before the report, so the early return at the top keeps later frames from counting or
      // recolouring.
      parking = true;
      ParkActive();
    } else {
      // With frames of 0.25 s, a timer of 1 reaches 0 on the fourth frame and the report comes on
      // the fifth.
      timer -= engine::Time::deltaTime();
      counterActive = true;
    }
  } else {
    timer = 1;
    counterActive = false;
  }
}

void ParkTriggerController::ParkActive() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->CreateSoundPrefab(SoundID::ParkComplate);
  if (CityManager* city = CityManager::Instance.get()) city->GameFinish(true);
}
