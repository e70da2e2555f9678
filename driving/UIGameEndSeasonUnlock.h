#pragma once
#include <string>
#include <vector>

#include "frame/GUISkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// Shown from the end screen after a season-completing win: a tip over a random picture, the
// garage button and, after a 3 s countdown, the next button.
class UIGameEndSeasonUnlock : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> GarageText;
  engine::Ref<ui::Text> GameEndSeasonUnlockTipText;
  engine::Ref<ui::Text> NextText;
  engine::Ref<ui::Image> BG;
  // Pictures under "Sprites/".
  std::vector<std::string> BGSpriteNames;
  bool timerActive = false;
  float TimerNext = 3;

  void Start() override;
  void Update() override;

  void UIUpdate();
  void NextButton();
  void GarageButton();
};
