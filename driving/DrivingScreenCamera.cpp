// The driving screen's camera side: the camera button's presets, the chase camera's pull-back
// and photo mode.
#include "driving/DrivingScreen.h"
#include "driving/HudNavigationSystemController.h"
#include "frame/AppValueFlags.h"
#include "frame/NotificationManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControllerSettings.h"
#include "texts/LanguageManager.h"

namespace {

using vehicle::VehicleCamera;
using vehicle::VehicleCameraMode;

// The pull-back grows by 0.05 for each unit of speed and so meets its limit of 2 at a speed of 40.
constexpr float kPullBackPerKmh = 0.05f;
constexpr float kPullBackMax = 2;
// From this speed on, the camera stays back even when the gas is released.
constexpr float kPullBackWithoutGas = 90;
constexpr float kZoomMin = 7;
constexpr float kZoomMax = 75;

bool PhotoModeOn() {
  const AppValueFlags* values = AppValueFlags::Held();
  return values && values->GamePlayPhotoModeActive;
}

void SetHudWish(bool show) {
  if (HudNavigationSystemController* hud = HudNavigationSystemController::Instance.get()) {
    hud->HUDNavigatioCanvasActive = show;
  }
}

void Show(const engine::Ref<engine::GameObject>& object, bool show) {
  if (engine::GameObject* o = object.get()) o->SetActive(show);
}

// Into a forward gear, out of park: a photo camera looks at a car that may roll.
void FirstGear() {
  if (vehicle::VehicleController* car = vehicle::VehicleController::ActivePlayerVehicle()) {
    car->StartShiftGear(0);
    car->neutralGear = false;
  }
}

// The caller names the text by member pointer, so it is looked up in the language manager at the
// moment of the banner. Without that manager the banner is empty.
void Notify(const std::string LanguageManager::*text) {
  NotificationManager* banners = NotificationManager::Instance.get();
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (banners) banners->AddNotification(NotificationType::Default, 0, "", texts ? texts->*text : std::string());
}

}  // namespace

// Steps through the presets and then the cockpit: with 3 presets the index runs 0, 1, 2, 3 and
// back to 0, where 3 is the cockpit. The index moves on even when there is no camera to apply it
// to.
void DrivingScreen::SetCamera() {
  int* index = CameraPresetIndex();
  if (!index) return;
  const int n = static_cast<int>(cameraMode.size());
  *index += 1;
  // A stored index outside the cycle starts it again.
  if (*index >= n + 1 || *index < 0) *index = 0;
  VehicleCamera* camera = VehicleCamera::ActivePlayerCamera();
  if (!camera) return;
  if (*index == n) {
    camera->cameraMode = VehicleCameraMode::Cockpit;
    return;
  }
  // Preset 0 follows the cockpit in the cycle, so it has to bring the chase mode back. Later
  // presets keep the current mode and change only the values.
  if (*index == 0) {
    OnFirstPreset(*camera);
    camera->cameraMode = VehicleCameraMode::Chase;
  }
  if (*index >= n) return;
  const CameraMode& p = cameraMode[*index];
  camera->TPSDistance = p.TPSDistance;
  camera->TPSHeight = p.TPSHeight;
  camera->TPSHeightDamping = p.TPSHeightDamping;
  camera->TPSRotationDamping = p.TPSRotationDamping;
  camera->TPSMinimumFOV = p.TPSMinimumFOV;
  camera->TPSMaximumFOV = p.TPSMaximumFOV;
  camera->TPSTiltMaximum = p.TPSTiltMaximum;
  camera->TPSTiltMultiplier = p.TPSTiltMultiplier;
  camera->TPSYawAngle = p.TPSYawAngle;
  camera->TPSPitchAngle = p.TPSPitchAngle;
  camera->TPSOffsetX = p.TPSOffsetX;
  camera->TPSOffsetY = p.TPSOffsetY;
}

// Eases the chase distance towards the preset's distance plus the pull-back. At a speed of 30 with
// the gas pressed, the goal lies 1.5 behind the preset. Other camera modes are left alone.
void DrivingScreen::CameraFollow() {
  VehicleCamera* camera = VehicleCamera::ActivePlayerCamera();
  if (!camera || camera->cameraMode != VehicleCameraMode::Chase) return;
  if (vehicle::VehicleController* car = OwnCar()) {
    const bool pulling = car->gasInput > 0.5f || car->speed >= kPullBackWithoutGas;
    // Coasting below 90 drops the pull-back to 0. Without an own car, the last value stays.
    extraDistanceForCamera = pulling ? car->speed * kPullBackPerKmh : 0;
  }
  if (extraDistanceForCamera >= kPullBackMax) extraDistanceForCamera = kPullBackMax;
  const int* index = CameraPresetIndex();
  // In photo mode the distance belongs to the zoom slider. The index check also covers the
  // cockpit's index, which has no preset behind it.
  if (!index || PhotoModeOn() || *index < 0 || *index >= static_cast<int>(cameraMode.size())) return;
  const float goal = cameraMode[*index].TPSDistance + extraDistanceForCamera;
  // Covers a share of the remaining gap each frame, 2% at 0.02 s and speed 1. The clamp keeps a
  // long frame from overshooting the goal.
  const float t = engine::Mathf::Clamp01(static_cast<float>(world().time().deltaTime) * extraDistanceForCameraAnimationSpeed);
  camera->SetChaseDistance(engine::Mathf::Lerp(camera->chaseDistance(), goal, t));
}

// Brings the panels in line with the photo flag, so whoever changes the flag has to call this
// afterwards.
void DrivingScreen::CheckPhotoMode() {
  if (!PhotoModeOn()) {
    Show(NormalMode, true);
    Show(PhotoMode, false);
    return;
  }
  Show(NormalMode, false);
  Show(PhotoMode, true);
  Show(HideMode, true);
  vehicle::VehicleControllerSettings::SetAutomaticGear(true);
  FirstGear();
}

// With the panels hidden, the first press only brings them back; the next one leaves photo mode.
void DrivingScreen::SetPhotoModeBackButton() {
  if (PhotoModeHideActive) {
    SetPhotoHide();
    return;
  }
  SetHudWish(true);
  if (VehicleCamera* camera = VehicleCamera::ActivePlayerCamera()) camera->cameraMode = VehicleCameraMode::Chase;
  // Cleared before CheckPhotoMode, which reads the flag to choose the panels.
  if (AppValueFlags* values = AppValueFlags::Held()) values->GamePlayPhotoModeActive = false;
  CheckPhotoMode();
  // Undoes the forward gear that photo mode had put in.
  if (vehicle::VehicleController* car = vehicle::VehicleController::ActivePlayerVehicle()) car->neutralGear = true;
  SetCamera();
}

// A toggle: the photo panels and the HUD wish take the opposite of the hidden state.
void DrivingScreen::SetPhotoHide() {
  PhotoModeHideActive = !PhotoModeHideActive;
  Show(PhotoSelectBG, !PhotoModeHideActive);
  Show(HideMode, !PhotoModeHideActive);
  SetHudWish(!PhotoModeHideActive);
}

// A second press returns to the chase camera without a banner or a gear change. The fixed camera
// below works the same way.
void DrivingScreen::SetPhotoCameraCinematicMode() {
  VehicleCamera* camera = VehicleCamera::ActivePlayerCamera();
  if (!camera) return;
  if (camera->cameraMode == VehicleCameraMode::Cinematic) {
    camera->cameraMode = VehicleCameraMode::Chase;
    return;
  }
  Notify(&LanguageManager::NotificationCinematicCameraChangedText);
  camera->cameraMode = VehicleCameraMode::Cinematic;
  FirstGear();
}

void DrivingScreen::SetPhotoCameraFixedMode() {
  VehicleCamera* camera = VehicleCamera::ActivePlayerCamera();
  if (!camera) return;
  if (camera->cameraMode == VehicleCameraMode::Fixed) {
    camera->cameraMode = VehicleCameraMode::Chase;
    return;
  }
  Notify(&LanguageManager::NotificationFixedCameraChangedText);
  camera->cameraMode = VehicleCameraMode::Fixed;
  FirstGear();
}

void DrivingScreen::SetPhotoZoomSlider() {
  ui::Slider* slider = PhotoZoomSlider.get();
  if (!slider) return;
  VehicleCamera* camera = VehicleCamera::ActivePlayerCamera();
  // The slider value is used as the distance itself, and only the chase camera takes it.
  if (camera && camera->cameraMode == VehicleCameraMode::Chase) camera->SetChaseDistance(slider->value());
  slider->SetMinValue(kZoomMin);
  slider->SetMaxValue(kZoomMax);
  if (ui::Image* fill = ZoomFillBG.get()) {
    // The limits set above make the divisor 68, so a value of 41 fills (41 - 7) / 68, one half.
    fill->SetFillAmount((slider->value() - slider->minValue()) / (slider->maxValue() - slider->minValue()));
  }
}
