#pragma once
#include <string>
#include <vector>

#include "frame/GUISkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

// The mode screen: career, drift, free drive and the mission city. A locked mode asks for a
// rewarded video; an open one counts down to the midnight that locks it again.
class UISelectMode : public engine::Component {
 public:
  GUISkin gUISkin;
  std::vector<engine::Ref<ui::Text>> ModeText, OpenText, LockedText;
  engine::Ref<ui::Text> CareerText, CareerTipText, FinishLevelsText, ToEarnMoneyText;
  engine::Ref<ui::Text> DriftText, DriftTipText, DriftFreelyText, PushLimitsText;
  engine::Ref<ui::Text> FreeText, FreeTipText, ConquerText, DiscoverText, TipWatchADText;
  engine::Ref<ui::Text> TimerDriftText, TimerQuestText;
  engine::Ref<engine::GameObject> CareerTipBlackBG, CareerOpenContainer, CareerLockContainer;
  engine::Ref<engine::GameObject> DriftTipBlackBG, DriftOpenContainer, DriftLockContainer;
  engine::Ref<engine::GameObject> FreeTipBlackBG, FreeOpenContainer, FreeLockContainer;
  std::string NextDayTimeDrift, NextDayTimeFree;

  void Start() override;
  void Update() override;

  // Repaints the open and locked states of the modes.
  void UIUpdate();
  void SetLanguage();

  void ModeCareer();
  void ModeDrift();
  void ModeFree();
  void ModeMods();

  // Seconds left as "HH:mm:ss", held between 00:00:00 and 23:59:59.
  static std::string Countdown(long long seconds);
  static constexpr long long kDaySeconds = 24 * 60 * 60;
};
