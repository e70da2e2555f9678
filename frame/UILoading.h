#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The persistent loading screen over every scene change and every restart of a level.
// Loaders drive its bar through TargetSliderValue and end it with WaitLoading; the screen
// eases the bar toward the target every frame. While shown it runs a slideshow of the
// pictures of its resource folder and a random tip; from its third opening on, each opening
// asks for an interstitial.
class UILoading : public engine::Component {
 public:
  static engine::Ref<UILoading> Instance;

  engine::Ref<ui::Text> HeaderText;
  engine::Ref<ui::Text> DescText;
  engine::Ref<ui::Text> TipsText;
  engine::Ref<ui::Text> LoadingText;
  engine::Ref<ui::Image> LoadingBG;
  // Black; only its alpha changes.
  engine::Ref<ui::Image> SolidBG;
  engine::Ref<ui::Image> LoadingSliderBG;
  float sliderSmoothSpeed = 1.5f;
  engine::Ref<engine::GameObject> UILoadingContainer;
  float TargetSliderValue = 0;
  float waitLoadingScreenForAnim = 3;
  int spriteIndex = 0;
  std::vector<std::shared_ptr<const engine::Sprite>> spriteAssets;
  std::string UILoadingResourcesFolderName = "UILoading";
  float LoadingBGChangeMaxTime = 4;
  float LoadingBGChangeMinTime = 3;
  float LoadingTipChangeMaxTime = 5;
  float LoadingTipChangeMinTime = 3;
  engine::RoutineHandle LoadingBGLoopTemp;
  engine::RoutineHandle LoadingTipsLoopTemp;
  int ADSShowIgnoreCounterMax = 3;
  int ADSShowIgnoreCounter = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Shows the screen and counts the opening for the interstitial rule.
  void LoadingActive();
  // Loads the pictures when none are held and starts whichever loop is not running.
  void LoadingAnimationActive();
  // Stops both loops and lets go of the pictures.
  void LoadingAnimationDeactive();
  void SetLanguage();
  void UIUpdate();

  // Waits waitLoadingScreenForAnim seconds, then hides the screen.
  engine::Routine WaitLoading();
  void ResetLoading();
  engine::Routine ShowADS();
  // A 7 s load of its own, for restarts inside a scene.
  engine::Routine FakeLoading();
  engine::Routine FakeLoadingValueAnimation();

  bool Shown() const;

 private:
  engine::Routine LoadingBGLoop();
  engine::Routine LoadingTipsLoop();
  // Silences (false) or restores (true) the sounds through the sound manager.
  void QuickSound(bool restore);
  void ShowSprite();
  void SetCoverAlpha(float alpha);
};
