// The driving screen's camera side: the camera button's presets, the chase camera's pull-back
// and photo mode. Until photo mode is built, its flag only swaps the two panels.
#include "driving/UIGamePlay.h"
#include "frame/AppValueController.h"
#include "platform/engine/GameObject.h"

void UIGamePlay::CheckPhotoMode() {
  const AppValueController* values = AppValueController::Instance.get();
  const bool photo = values && values->GamePlayPhotoModeActive;
  if (engine::GameObject* normal = NormalMode.get()) normal->SetActive(!photo);
  if (engine::GameObject* panel = PhotoMode.get()) panel->SetActive(photo);
}

void UIGamePlay::SetCamera() {}
void UIGamePlay::SetPhotoModeBackButton() {}
void UIGamePlay::SetPhotoHide() {}
void UIGamePlay::SetPhotoCameraCinematicMode() {}
void UIGamePlay::SetPhotoCameraFixedMode() {}
void UIGamePlay::SetPhotoZoomSlider() {}
