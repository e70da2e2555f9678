#pragma once
#include "platform/engine/Component.h"
#include "platform/ui/PointerEvents.h"

namespace vehicle {

// The pedal button of the touch controls (gas, brake, handbrake, steering arrows): a value
// from 0 to 1 that the driving screen polls each frame. Held, it rises at the controller's
// pedal sensitivity and falls at its gravity when let go; with a slider on the same object
// it takes the slider's value while pressed.
class MyRCC_UIController : public engine::Component, public ui::PointerHandler {
 public:
  float input = 0;
  bool pressing = false;

  void OnPointerDown() { pressing = true; }
  void OnPointerUp() { pressing = false; }
  void OnPointerDown(ui::PointerEventData&) override { OnPointerDown(); }
  void OnPointerUp(ui::PointerEventData&) override { OnPointerUp(); }

  void Update() override;
  void OnDisable() override;
};

}  // namespace vehicle
