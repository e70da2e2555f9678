#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One entry of the badges list: picture, name, and a fill that eases towards the progress.
class AchievementButton : public engine::Component {
 public:
  engine::Ref<engine::GameObject> SelectedBG;
  engine::Ref<ui::Image> AchievementFillAmount;
  engine::Ref<ui::Image> AchievementSprite;
  engine::Ref<ui::Text> AchievementNameText;
  engine::Ref<ui::Button> AchievementButtonGameobject;
  // Counter over target; may pass 1, the fill shows at most a full bar.
  float TargetSlideValue = 0;
  float animSpeed = 0.5f;

  void Update() override;

  void SetSelectedBGActive(bool active);
};
