/*
 * Rewrites the orbit's CameraDisableRotate flag on each update, so it clears without further help
 * once the press ends.
 */
#include "garage/UICameraIgnoreArea.h"

#include "garage/CameraRotate.h"
#include "garage/GarageManager.h"
#include "platform/input/Input.h"

bool UICameraIgnoreArea::Contains(engine::Vector2 point) const {
  if (!rectTransform) return false;
  const engine::Rect& r = *rectTransform;
  // Edges count as inside: x 10 with width 100 takes 10 through 110.
  return point.x >= r.x && point.x <= r.x + r.width && point.y >= r.y && point.y <= r.y + r.height;
}

void UICameraIgnoreArea::Update() {
  GarageManager* garage = GarageManager::Instance.get();
  CameraRotate* orbit = garage ? garage->Orbit() : nullptr;
  if (!orbit) return;
  if (input::Input::PointerHeld() && rectTransform) {
    // Tests the current position, not where the press began.
    orbit->CameraDisableRotate = Contains(input::Input::PointerPosition());
  } else {
    orbit->CameraDisableRotate = false;
  }
}
