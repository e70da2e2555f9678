#pragma once
#include <optional>
#include <string>
#include <vector>

#include "frame/GUISkin.h"
#include "frame/UIScreenRefresh.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"

// The lucky wheel popup: a paid, video or gift spin turns the wheel in half-slice steps that
// slow down towards the end; the slice under the pointer pays gold or money.
class UILuckyWheel : public engine::Component, public UIScreenRefresh {
 public:
  bool SpinGiftOneTime() override {
    SpinStart(true);
    return true;
  }
  struct Rewards {
    int Id = 0;  // expected to equal the slice's index
    bool PriceGoldActive = false;
    int Price = 0;
    engine::Ref<ui::Text> PriceText;
  };

  GUISkin gUISkin;
  engine::Ref<ui::Text> LuckyWheelCreditsText;
  engine::Ref<ui::Text> SpinText;
  engine::Ref<ui::Text> WatchAdText;
  engine::Ref<ui::Text> FreeSpinText;
  engine::Ref<ui::Text> InfoText;
  engine::Ref<ui::Text> RozoZiruCountText;
  engine::Ref<ui::Text> MoneyCountText;
  engine::Ref<ui::Text> SpendCountText;
  int PriceMoneySpinLuckyWheel = 750;
  engine::Ref<engine::GameObject> LuckyWheelPivot;
  std::vector<Rewards> rewards;
  int randVal = 0;
  float timeInterval = 0;
  int finalAngle = 0;
  float totalAngle = 0;
  // The wheel is idle and may be spun, closed or video-spun; set when the popup starts.
  bool SpinWheelActive = false;
  // Spins started since the popup opened.
  int SpinCount = 0;

  void Start() override;
  // The game going to the background or ending while the wheel turns pays the prize the spin
  // was decided on at once, so the price is never taken without it.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void UIUpdate();
  void SetLanguage();
  void UICheck();
  // Idle at once; the status line follows the balance after `time` seconds.
  void UIWaitTime(float time);
  // ADSActive: a free spin (video or gift), without the price.
  void SpinStart(bool ADSActive);
  void WatchRewardedVideoForLuckWheel();
  void SetCloseButton();
  // Pays the slice at index id.
  void Reward(int id);

  // The pivot's angle about z in degrees, 0 to 360.
  float PivotAngle() const;
  // The slice a spin pays, decided when it starts (-1: none); valid while the wheel turns.
  int DecidedSlice() const { return decidedSlice_; }

 private:
  // The slice under the pointer at a stop angle, -1 when none matches.
  int SliceAt(int angle) const;
  // The stop angle a spin of `steps` half slices reaches from the wheel's angle now.
  int StopAngleAfter(int steps) const;
  // The prize of a slice in the balance and the analytics, without the wheel's show.
  void PayPrize(int id);
  void PayDecidedPrizeNow();

  int decidedSlice_ = -1;
  // The prize went out early, at a pause or quit notice during the spin.
  bool paidEarly_ = false;
  // The price and the prize are one action: committed together when the prize is paid.
  std::optional<prefs::CommitHold> spinHold_;

  engine::Routine SpinRoutine();
  engine::Routine InfoTextAfter(float time);
  void TurnHalfSlice();
};
