#pragma once
#include "frame/GUISkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// The popup of an attempt's first loss: a rewarded video continues with the full crash
// allowance; the decline button, shown after 3 s, ends the attempt.
class UIPopupGameEndContinue : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> FailText;
  engine::Ref<ui::Text> ContinueText;
  engine::Ref<ui::Text> WatchAdsText;
  engine::Ref<ui::Text> NoThanksText;
  engine::Ref<ui::Slider> TimerSlider;
  engine::Ref<engine::GameObject> NoThanksButtonGameobject;
  float timer = 3;
  // How long the popup has been open, capped at `timer`.
  float timerTemp = 0;
  float TimerAnimationSpeed = 1.5f;

  void Start() override;
  void Update() override;

  void UIUpdate();
  void ContinueAdsButton();
  // Pays the attempt's money and opens the end screen; only the first press counts.
  void NoThanksButton();

 private:
  bool declined_ = false;
};
