/*
 * Declares the popup component: Start builds the list through UIUpdate, and SetAchievementButton
 * sets the fraction that Update eases toward.
 */
#pragma once
#include <memory>

#include "frame/GUISkin.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/Achievements.h"

// Declared at global scope because the class below has a member of the same name; inside it the
// type has to be written ::AchievementButton.
class AchievementButton;

// The badges popup: the live badge list with a detail pane for the selected badge. It only
// reads the list, once, when it starts.
class UIAchievements : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> AchievementsText;
  engine::Ref<ui::Text> SelectedAchievementNameText;
  engine::Ref<ui::Text> SelectedAchievementDescriptionText;
  engine::Ref<ui::Text> SelectedAchievementStepValueText;
  engine::Prefab AchievementButton;
  engine::Ref<engine::GameObject> AchievementsContent;
  engine::Ref<ui::Image> SelectedAchievementFillAmount;
  engine::Ref<ui::Image> SelectedAchievementSprite;
  engine::Ref<ui::Image> SelectedAchievementStepValue;
  // Fraction of the selected badge's target, where 1 is complete.
  float SelectedTargetSlideValue = 0;
  // Multiplied by the frame time: 1 at 0.02 s closes 2% of the remaining gap per frame.
  float SelectedAnimSpeed = 1;

  void Start() override;
  void Update() override;

  void UIUpdate();
  void SetLanguage();
  void CreateAchievementPalette();
  void SetAchievementButton(std::shared_ptr<const engine::Sprite> sprite, const Achievements& achievements,
                            ::AchievementButton& button);
  void SetCloseButton();
};
