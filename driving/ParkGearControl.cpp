/*
 * Runs two levers, of which one is shown at a time. The automatic one is read by ChangeGear, which
 * turns its value into one of three positions and updates the flags, markers and sound together.
 * The manual one is read by ChangeManualGear, which sends a single shift and sets
 * ManuelGearAnimationActive; Update then eases the lever back to its middle and clears that flag,
 * which allows the next shift.
 */
#include "driving/ParkGearControl.h"

#include <cmath>

#include "frame/SoundID.h"
#include "frame/SoundManager.h"
#include "platform/engine/World.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControllerSettings.h"

namespace {

void Show(const engine::Ref<ui::Button>& button, bool shown) {
  if (ui::Button* b = button.get()) b->gameObject().SetActive(shown);
}
void Show(const engine::Ref<ui::Scrollbar>& bar, bool shown) {
  if (ui::Scrollbar* s = bar.get()) s->gameObject().SetActive(shown);
}
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

int ParkGearControl::LeverPosition(float value) {
  // Converting NaN or infinity to int is undefined, so such values count as position 0. Otherwise
  // 0.3 doubles to 0.6 and rounds up to 1, and 0.6 doubles to 1.2 and rounds up to 2.
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::ceil(static_cast<double>(value) * 2.0));
}

void ParkGearControl::Start() { SetAutomaticGear(); }

void ParkGearControl::SetAutomaticGear() {
  Show(AutomaticGearButton, false);
  Show(ManuelGearButton, true);
  Show(gearScrollbar, true);
  Show(ManuelScrollbar, false);
  AutomaticGearActive = true;
  vehicle::VehicleControllerSettings::SetAutomaticGear(true);
}

void ParkGearControl::SetManualGear() {
  // The middle lies between the two shift thresholds, so the lever appears without asking for a
  // gear.
  if (ui::Scrollbar* manual = ManuelScrollbar.get()) manual->SetValue(0.5f);
  Show(ManuelGearButton, false);
  Show(AutomaticGearButton, true);
  Show(gearScrollbar, false);
  Show(ManuelScrollbar, true);
  if (GearPActive) {
    if (ui::Scrollbar* lever = gearScrollbar.get()) lever->SetValue(0);
  }
  AutomaticGearActive = false;
  vehicle::VehicleControllerSettings::SetAutomaticGear(false);
}

void ParkGearControl::ChangeGear() {
  if (!vehicle::VehicleController::ActivePlayerVehicle()) return;
  ui::Scrollbar* lever = gearScrollbar.get();
  if (!lever) return;
  const int position = LeverPosition(lever->value());
  // Movement within one position, such as 0.6 to 0.9, stops here, so the gear sound plays only on
  // a real change.
  if (position == gearDirection) return;
  gearDirection = position;
  GearDActive = position == 0;
  GearPActive = position == 1;
  GearRActive = position == 2;
  GearNActive = false;
  Show(gearD, position == 0);
  Show(gearP, position == 1);
  Show(gearR, position == 2);
  if (SoundManager* sound = SoundManager::Instance.get()) sound->CreateSoundPrefab(SoundID::Gear);
}

void ParkGearControl::ChangeGearOnButton(float scrollbarValue) {
  // Moves the lever only; flags, markers and sound are left to ChangeGear.
  if (ui::Scrollbar* lever = gearScrollbar.get()) lever->SetValue(scrollbarValue);
}

void ParkGearControl::ChangeManualGear() {
  // Blocks further shifts until the lever has sprung back, so holding it at the end sends just
  // one.
  if (ManuelGearAnimationActive) return;
  ui::Scrollbar* manual = ManuelScrollbar.get();
  if (!manual) return;
  const float value = manual->value();
  vehicle::VehicleController* car = vehicle::VehicleController::ActivePlayerVehicle();
  if (value <= 0.15f) {
    ManuelGearAnimationActive = true;
    if (car) car->GearShiftUp();
  } else if (value >= 0.85f) {
    ManuelGearAnimationActive = true;
    if (car) car->GearShiftDown();
  }
}

void ParkGearControl::Update() {
  if (AutomaticGearActive || !ManuelGearAnimationActive) return;
  ui::Scrollbar* manual = ManuelScrollbar.get();
  if (!manual) {
    ManuelGearAnimationActive = false;
    return;
  }
  const float t = static_cast<float>(world().time().deltaTime) * ManuelGearAnimationSpeed;
  float value = engine::Mathf::Lerp(manual->value(), ManuelGearScrollbarDefaultValue, t);
  // Easing covers only a fraction of the remaining way each frame, so the lever snaps once it is
  // near. ManuelGearScrollbarDefaultValue should stay within this band; with a default outside it
  // the flag may never clear, and shifting would stay blocked.
  if (value >= 0.45f && value <= 0.55f) {
    value = ManuelGearScrollbarDefaultValue;
    manual->SetValue(value);
    ManuelGearAnimationActive = false;
    return;
  }
  manual->SetValue(value);
}
