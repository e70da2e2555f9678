#pragma once
#include <vector>

#include "frame/GUISkin.h"
#include "garage/Accordions.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/HSVPicker.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// The paint panel: main colour, outer colour and reflection of a solid paint for the shown
// car, previewed at every change. Buy stores paint mode for a money price (asking first over a
// saved decal), Reset stores the factory colours for free. Leaving restores the saved look.
class UIModificationColorV2 : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> MainColorText;
  engine::Ref<ui::Text> OuterColorText;
  engine::Ref<ui::Text> ReflectionText;
  engine::Ref<ui::Text> ResetText;
  engine::Ref<ui::Text> BuyText;
  engine::Ref<ui::Text> PriceMoneyColorText;
  std::vector<Accordions> accordions;
  float _timeStartedLerping = 0;
  float timeTakenDuringLerp = 1;
  float AccordionAnimSpeed = 1;
  float AccordionAlphaParentSpeed = 5;
  engine::Ref<ui::HSVPicker> MainColorPicker;
  engine::Ref<ui::HSVPicker> OuterColorPicker;
  engine::Ref<ui::Slider> ReflectionSlider;
  engine::Ref<engine::GameObject> BuyButton;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  // Bound in the screen design.
  void SetAccordions(int index);
  void SetReflectionSliderOnValueChanged();
  void SetBuyButton();
  // true: the factory colours; false: only the saved look back on the car.
  void SetResetButton(bool defaultSettings);

  void UIUpdate();
  void SetLanguage();
  void UIPopupCreate();
  void UIPopupResetCreate();
  void SetAcceptButton();
  void SetResetAcceptButton();
  void Save();
  void MainColorPickerOnValueChanged(engine::Color color);
  void OuterColorPickerOnValueChanged(engine::Color color);

 private:
  void Preview();
  void CopyFactoryColours();
  bool ShownHasDecal() const;
};
