#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Scrollbar.h"

// The gear lever panel: an automatic lever (D, P, R) whose markers and flags it keeps, and a
// manual lever that sends one gear up or down per pull and springs back to its middle.
class ParkGearControl : public engine::Component {
 public:
  int gearDirection = 0;
  engine::Ref<engine::GameObject> gearD;
  engine::Ref<engine::GameObject> gearP;
  engine::Ref<engine::GameObject> gearR;
  bool GearDActive = false;
  bool GearNActive = false;
  bool GearPActive = false;
  bool GearRActive = false;
  bool PShowUIActive = false;
  engine::Ref<ui::Button> ManuelGearButton;
  engine::Ref<ui::Button> AutomaticGearButton;
  engine::Ref<ui::Scrollbar> gearScrollbar;
  engine::Ref<ui::Scrollbar> ManuelScrollbar;
  bool AutomaticGearActive = false;
  bool ManuelGearAnimationActive = false;
  float ManuelGearAnimationSpeed = 5;
  float ManuelGearScrollbarDefaultValue = 0.5f;

  void Start() override;
  void Update() override;

  void SetAutomaticGear();
  void SetManualGear();
  void ChangeGear();
  void ChangeGearOnButton(float scrollbarValue);
  void ChangeManualGear();

  // The lever value as a position: 0 at 0 (D), 1 above 0 up to 0.5 (P), 2 above (R).
  static int LeverPosition(float value);
};
