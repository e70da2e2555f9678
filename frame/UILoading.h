#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The persistent loading screen. Loaders drive its bar through TargetSliderValue and end it
// with WaitLoading. The slideshow, tips and interstitial rule come with the screen's design.
class UILoading : public engine::Component {
 public:
  static engine::Ref<UILoading> Instance;

  engine::Ref<ui::Text> LoadingText;
  engine::Ref<ui::Image> LoadingSliderBG;
  float sliderSmoothSpeed = 1.5f;
  engine::Ref<engine::GameObject> UILoadingContainer;
  float TargetSliderValue = 0;
  float waitLoadingScreenForAnim = 3;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Shows the screen.
  void LoadingActive();
  // Waits, then hides the screen.
  engine::Routine WaitLoading();
  void ResetLoading();

  bool Shown() const;
};
