#pragma once
#include "frame/GUISkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

// Shown when the car shop's test drive runs out: a warning and a 3 s countdown, then the menu
// scene loads.
class UITestDriveEnd : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> WarningText;
  engine::Ref<ui::Text> TestEndDescriptionText;
  engine::Ref<ui::Text> CounterText;
  bool timerActive = true;
  float timerEnd = 3;

  void Start() override;
  void Update() override;

  void UIUpdate();
  void LeaveGame();
};
