/*
 * Turns the four corner sensors of the car into one mission offer. The trigger callbacks set a
 * flag for each corner, and from these flags Update colours the bay, sets the camera and counts
 * down. ParkActive makes the offer through CityModeManager, and ParDeactive withdraws it when a
 * corner leaves.
 */
#include "modes/ModeTriggerController.h"

#include "frame/SoundManager.h"
#include "modes/CityModeManager.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleCamera.h"

void ModeTriggerController::SetCorners(const std::string& name, bool inside) {
  // The name only has to contain the sensor's text, so "FrontLeftTrigger (1)" matches too; other
  // names change no flag.
  if (name.find(FrontLeftTriggerName) != std::string::npos) frontLeft = inside;
  if (name.find(FrontRightTriggerName) != std::string::npos) frontRight = inside;
  if (name.find(BackLeftTriggerName) != std::string::npos) backLeft = inside;
  if (name.find(BackRightTriggerName) != std::string::npos) backRight = inside;
}

void ModeTriggerController::OnTriggerStay(physics::Collider& other) { SetCorners(other.gameObject().name, true); }

void ModeTriggerController::OnTriggerExit(physics::Collider& other) { SetCorners(other.gameObject().name, false); }

void ModeTriggerController::Update() {
  const bool all = frontLeft && frontRight && backLeft && backRight;
  const bool some = AnyCornerInside();
  if (ui::Image* marking = UIParkArea.get()) marking->color = uiColorList[all ? 2 : some ? 1 : 0];
  if (engine::GameObject* arrow = ParkAreaUpArrow.get()) arrow->SetActive(!some);
  if (engine::GameObject* area = ParkAlan.get()) area->SetActive(!some);

  // The chase camera orbits freely and avoids walls only while no spot has the car in it;
  // every spot writes the same combined answer.
  bool carInAnySpot = false;
  for (const ModeTriggerController* spot : world().FindObjectsOfType<ModeTriggerController>()) {
    carInAnySpot = carInAnySpot || spot->AnyCornerInside();
  }
  if (vehicle::VehicleCamera* camera = world().FindObjectOfType<vehicle::VehicleCamera>()) {
    camera->useOrbitInChaseMode = !carInAnySpot;
    camera->useOcclusion = !carInAnySpot;
  }

  if (all) {
    // With frames of 0.25 s the timer runs 1, 0.75, 0.5, 0.25, 0 and the fifth frame makes the
    // offer. `parking` stays set until a corner leaves, so the offer is not repeated while the
    // timer falls further below 0.
    if (timer <= 0 && !parking) {
      parking = true;
      ParkActive();
      return;
    }
    timer -= static_cast<float>(world().time().deltaTime);
    counterActive = true;
  } else {
    timer = 1;
    counterActive = false;
    // Without this test a bay with no car in it would withdraw another bay's offer in each frame.
    if (parking) ParDeactive();
    parking = false;
  }
}

void ModeTriggerController::ParkActive() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->CreateSoundPrefab(SoundID::ParkComplate);
  if (CityModeManager* manager = CityModeManager::Instance.get()) manager->UIModeCheck(CurrentModeStories);
}

void ModeTriggerController::ParDeactive() {
  if (CityModeManager* manager = CityModeManager::Instance.get()) manager->SetUIModeDeactive();
}
