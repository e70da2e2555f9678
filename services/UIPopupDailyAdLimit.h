#pragma once
#include "frame/GUISkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

// Shown when the store's video card is pressed after the day's limit.
class UIPopupDailyAdLimit : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> WarningText;
  engine::Ref<ui::Text> DailyAdLimitDescriptionText;

  void Start() override;

  void UIUpdate();
  void SetLanguage();
  void CloseButton();
};
