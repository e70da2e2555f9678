#pragma once
#include "frame/GUISkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// The tuning panel: camber and ride height of the shown car, previewed on every slider move,
// bought for a fixed money price or reset to the standard values for free.
class UIModificationTuning : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> CamberFrontText;
  engine::Ref<ui::Text> CamberRearText;
  engine::Ref<ui::Text> FrontHeightText;
  engine::Ref<ui::Text> RearHeightText;
  engine::Ref<ui::Text> ResetText;
  engine::Ref<ui::Text> BuyText;
  engine::Ref<ui::Text> PriceMoneyColorText;
  engine::Ref<ui::Slider> CamberFrontSlider;
  engine::Ref<ui::Slider> CamberRearSlider;
  engine::Ref<ui::Slider> FrontHeightSlider;
  engine::Ref<ui::Slider> RearHeightSlider;
  engine::Ref<ui::Image> CamberFrontFillBG;
  engine::Ref<ui::Image> CamberRearFillBG;
  engine::Ref<ui::Image> FrontHeightFillBG;
  engine::Ref<ui::Image> RearHeightFillBG;
  engine::Ref<engine::GameObject> BuyButton;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  void SetCamberFront();
  void SetCamberRear();
  void SetFrontHeight();
  void SetRearHeight();
  void SetBuyButton();
  void SetResetButton(bool defaultSettings);

  void UIUpdate();
  void SetLanguage();
  void Save();

 private:
  void RestoreSavedTuning();
  void ShowBuyButton(bool show);
};
