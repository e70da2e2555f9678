#pragma once
#include "frame/GUISkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

// The plain main menu without the room service's status line, region picker, avatar or marks;
// it can stand on the main menu's template in place of UIPhotonMainMenu.
class UIMainMenu : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> PlayText;
  engine::Ref<ui::Text> PlayerNameText;
  engine::Ref<ui::Text> SeasonText;
  engine::Ref<ui::Text> ComplateText;
  engine::Ref<ui::Text> ComplatedCareerText;

  void OnEnable() override;

  void UIUpdate();
  void UIChange(int screenId);
};
