/*
 * Runs the popup that offers a player who failed an attempt a rewarded video to go on. Start fills
 * in the texts, empties the slider and hides the decline button. Update then counts timerTemp up
 * to timer, moves the slider along with it and reveals the button. From there one button asks for
 * the advert, while the other pays the reward, reports the failure and swaps the popup for the end
 * screen.
 */
#include "driving/UIPopupGameEndContinue.h"

#include <algorithm>

#include "driving/EndScreenCommon.h"
#include "frame/AppValueEconomy.h"
#include "frame/MainMenuCommon.h"
#include "frame/UIManager.h"
#include "modes/CityManager.h"
#include "modes/ParkLevelController.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "services/AdsManager.h"
#include "services/GameAnalyticsManager.h"
#include "texts/LanguageManager.h"

using EndScreenCommon::SetText;
using EndScreenCommon::Show;

void UIPopupGameEndContinue::Start() { UIUpdate(); }

void UIPopupGameEndContinue::UIUpdate() {
  MainMenuCommon::PaintGUISkin(gUISkin);
  if (const LanguageManager* texts = LanguageManager::Instance.get()) {
    SetText(FailText, texts->FailText);
    SetText(ContinueText, texts->ContinueText);
    SetText(WatchAdsText, texts->WatchADSText);
    SetText(NoThanksText, texts->NoThanksText);
  }
  if (ui::Slider* slider = TimerSlider.get()) {
    slider->SetValue(0);
    slider->SetMaxValue(1);
  }
  Show(NoThanksButtonGameobject, false);
}

void UIPopupGameEndContinue::Update() {
  const float dt = engine::Time::deltaTime();
  // The check comes before the addition, so the button appears on the frame after timerTemp
  // reaches the cap.
  if (timerTemp >= timer) {
    Show(NoThanksButtonGameobject, true);
  } else {
    timerTemp = std::min(timerTemp + dt, timer);
  }
  if (ui::Slider* slider = TimerSlider.get()) {
    const float target = timer > 0 ? timerTemp / timer : 1.0f;
    // Each frame closes dt * TimerAnimationSpeed of the gap to the target: at 0.02 s and 1.5 that
    // is 3%, so the bar trails the true count and eases in.
    slider->SetValue(engine::Mathf::Lerp(slider->value(), target, dt * TimerAnimationSpeed));
  }
}

void UIPopupGameEndContinue::ContinueAdsButton() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowAdReward(ads->rewardedGameEndContinue);
}

void UIPopupGameEndContinue::NoThanksButton() {
  // The popup stays up through the screen switch; a second press paid the attempt again.
  if (declined_) return;
  declined_ = true;
  const CityManager* city = CityManager::Instance.get();
  // Without a city there is nothing to pay or report, yet the end screen still has to open.
  if (city) {
    if (AppValueEconomy* values = AppValueEconomy::Held()) values->GameMoneyEconomy(city->TotalReward);
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance.get()) {
      analytics->AnaliticPlayerProgression(analytics::ProgressionStatus::Fail,
                                           static_cast<ParkLevelController::GameModeList>(city->gameModeCategoryIndex),
                                           city->seasonIndex, city->levelIndex);
    }
  }
  if (UIManager* manager = UIManager::Instance.get()) {
    manager->UICreatePrefabs(UIPrefabNames::GameEnd);
    manager->UIPopupDestroyPrefabTransform();
  }
}
