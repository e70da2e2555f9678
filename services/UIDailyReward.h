#pragma once
#include <string>
#include <vector>

#include "frame/GUISkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The daily reward calendar: one run of day slots, at most one claim per calendar day, and a
// video that pays the day's slot once more.
class UIDailyReward : public engine::Component {
 public:
  struct Day {
    std::string Name;  // for analytics
    engine::Ref<ui::Button> DayButton;
    engine::Ref<engine::GameObject> FrameBG;            // claimable
    engine::Ref<engine::GameObject> DayConfirmCheckBG;  // claimed
    engine::Ref<engine::GameObject> DayLockCheckBG;     // not reachable yet
    engine::Ref<ui::Text> DayPriceText;                 // optional
    bool RewardCarActive = false;
    // Part of a car id: every car whose id contains it is the reward.
    std::string RewardCarName;
    bool PriceGoldActive = false;
    int Price = 0;
  };

  GUISkin gUISkin;
  engine::Ref<ui::Text> DailyRewardsText;
  engine::Ref<ui::Text> DailyRewardTipText;
  engine::Ref<ui::Text> ADSWatchText;
  engine::Ref<ui::Text> EarnText;
  engine::Ref<engine::GameObject> CloseButton;
  engine::Ref<engine::GameObject> ADSEarn;
  std::vector<Day> daySettings;
  // The slot claimed last while the popup is open; -1 before a claim.
  int ADSEarnDay = -1;
  // Seconds until the close button shows when the start-up opened the calendar.
  float CloseButtonDelay = 10;

  void Start() override;

  void UIUpdate();
  void SetLanguage();
  void UIDayCheck();
  // A slot's click.
  void GetReward(int dayIndex);
  void SetADSWatchButton();
  // The extra video completed: the last claimed slot pays once more.
  void AdsWatchADSReward();
  void SetCloseButton();

 private:
  void PayDay(const Day& day);
  engine::Routine ShowCloseButtonLater();
};
