#pragma once
#include "frame/GUISkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

// The customization hub: five buttons, each replacing the hub by one panel. The hub never
// touches the car; every panel restores the saved look itself.
class UIModificationMain : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> PaintText;
  engine::Ref<ui::Text> PartsText;
  engine::Ref<ui::Text> TuningText;
  engine::Ref<ui::Text> WrapText;
  engine::Ref<ui::Text> SkinsText;

  void Start() override;

  void SetPaintButton();
  void SetPartsButton();
  void SetTuningButton();
  void SetSkinsButton();
  void SetWrapButton();

  void UIUpdate();
  void SetLanguage();
};
