#pragma once
#include <string>

#include "frame/GUISkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The settings popup: control scheme, accelerator sensitivity, music, sound and graphics level.
// Every choice is stored at once; the popup itself only remembers the graphics level it shows.
class UISetttings : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> SettingsText;
  engine::Ref<ui::Text> ControllerText;
  engine::Ref<ui::Text> ArrowsText;
  engine::Ref<ui::Text> SlidersText;
  engine::Ref<ui::Text> WheelText;
  engine::Ref<ui::Text> TiltText;
  engine::Ref<ui::Text> AcceleratorSensitivityText;
  engine::Ref<ui::Text> GraphicsText;
  engine::Ref<ui::Text> MusicText;
  engine::Ref<ui::Text> SoundText;
  engine::Ref<ui::Text> SettingCreditsText;
  engine::Ref<ui::Text> SetGraphicsText;
  engine::Ref<engine::GameObject> AcceleratorSensitivityCheckmarkBG;
  engine::Ref<engine::GameObject> MusicCheckmarkBG;
  engine::Ref<engine::GameObject> SoundCheckmarkBG;
  engine::Ref<engine::GameObject> UITemplateTopBottomObject;
  engine::Ref<ui::Image> ArrowButton;
  engine::Ref<ui::Image> SlidersButton;
  engine::Ref<ui::Image> WheelButton;
  engine::Ref<ui::Image> TiltButton;
  engine::Color GreenGUISkin = engine::Color::White();
  int graphicIndex = 0;

  void Start() override;

  // 0 arrows, 1 sliders, 2 steering wheel, 3 tilt.
  void SetMobileController(int scheme);
  void AcceleratorSensitivityButton();
  void MusicButton();
  void SoundButton();
  // -1 or +1.
  void SetGraphics(int step);
  void CreditsButton();
  void CloseButton();
  void UIUpdate();
  void SetLanguage();

 private:
  void PaintSchemeButtons(int scheme);
  void ShowGraphicsName(int level);
};
