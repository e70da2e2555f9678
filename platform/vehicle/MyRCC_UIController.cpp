/*
 * Pointer events only flip pressing; Update turns it into input each frame, from a slider on the
 * same object or by ramping over time.
 */
#include "platform/vehicle/MyRCC_UIController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleControllerSettings.h"

namespace vehicle {

void MyRCC_UIController::Update() {
  const ui::Button* button = gameObject().GetComponent<ui::Button>();
  ui::Slider* slider = gameObject().GetComponent<ui::Slider>();
  if (button && !button->interactable) {
    // With pressing cleared, a finger still held must press again once the button is interactable.
    pressing = false;
    input = 0;
    return;
  }
  if (slider) {
    if (!slider->interactable) {
      pressing = false;
      input = 0;
      slider->SetValue(0);
      return;
    }
    input = std::clamp(pressing ? slider->value() : 0.0f, 0.0f, 1.0f);
    // Writing input back lets the handle drop when the press ends.
    slider->SetValue(input);
    return;
  }
  const float dt = static_cast<float>(world().time().deltaTime);
  // With a sensitivity of 5, a held 0.02 s frame adds 0.1.
  const float rate = pressing ? VehicleControllerSettings::PedalSensitivity() : -VehicleControllerSettings::PedalGravity();
  const float next = input + (std::isfinite(rate) ? rate : 0.0f) * dt;
  input = std::clamp(std::isfinite(next) ? next : 0.0f, 0.0f, 1.0f);
}

void MyRCC_UIController::OnDisable() {
  input = 0;
  pressing = false;
}

}  // namespace vehicle
