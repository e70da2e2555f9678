#pragma once
#include "frame/GUISkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// The season screen: one season at a time, from the first up to NextSeasonCount beyond the
// player's, with its progress and rewards; play starts the player's level or rewinds the
// career to an earlier season's first level.
class UISelectCareerMode : public engine::Component {
 public:
  // The looks of the player's season, an earlier one and a later one, and the one in use.
  GUISkin gUISkin, gUISkinAwardReceived, gUISkinLockedReceived;
  GUISkin gUISkinTemp;
  engine::Ref<ui::Text> SeasonAwardsText, PlayText, AwardReceivedText;
  engine::Ref<ui::Slider> SeasonComplateSlider;
  engine::Ref<ui::Text> SeasonText, SeasonComplateText, SeasonAwardGoldText, SeasonAwardMoneyText;
  engine::Ref<engine::GameObject> PrevButton, NextButton;
  engine::Ref<engine::GameObject> TickBG;
  int levelIndex = 0;
  int seasonIndex = 0;
  int currentSeasonIndex = 0;
  float seasonProgress = 0;
  float seasonPercentiles = 0;
  int NextSeasonCount = 4;

  void Start() override;

  void SeasonUI(int index);
  void UIUpdate();
  void SetLanguage();
  void PlayButton();
};
