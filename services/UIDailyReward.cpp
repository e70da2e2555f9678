/*
 * Paints the daily calendar popup, pays the claimed slot and, after an extra video, pays that slot
 * again. The day count and the claim flag belong to DailyRewardTimeManager, and DailyRewardRule
 * turns them into a state for each slot. A claim first moves the clock on, then pays, registers
 * the account event, saves and uploads, and repaints the slots. ADSEarnDay carries the slot from
 * the claim to the extra payment.
 */
#include "services/UIDailyReward.h"

#include <string>
#include <string_view>
#include <vector>

#include "frame/AppValueEconomy.h"
#include "frame/MenuGarage.h"
#include "frame/SoundManager.h"
#include "frame/UIManager.h"
#include "frame/VehicleDatasetManager.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "services/AdsManager.h"
#include "services/DailyRewardRule.h"
#include "services/DailyRewardTimeManager.h"
#include "services/GameAnalyticsManager.h"
#include "services/PlayfabManager.h"
#include "services/RewardEvent.h"
#include "texts/LanguageManager.h"

namespace {

// An unset reference is skipped, so callers need no check for parts the popup does not have.
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.get()) o->SetActive(active);
}

}  // namespace

void UIDailyReward::Start() { UIUpdate(); }

void UIDailyReward::UIUpdate() {
  if (UIManager* manager = UIManager::Instance.get()) {
    for (const ImageLists& group : gUISkin.imageLists) manager->SetColorPalette(group.colorPalette, group.images);
  }
  SetLanguage();
  UIDayCheck();
  StartCoroutine(ShowCloseButtonLater());
  Show(ADSEarn, false);
}

void UIDailyReward::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  if (ui::Text* t = DailyRewardsText.get()) t->text = texts->DailyRewardsText;
  if (ui::Text* t = DailyRewardTipText.get()) t->text = texts->DailyRewardTipText;
  if (ui::Text* t = ADSWatchText.get()) t->text = texts->WatchADSText;
  if (ui::Text* t = EarnText.get()) t->text = texts->EarnText;
}

// UIDayCheck may have hidden the close button when the popup opened; this shows it after the
// delay, whatever the clock says.
engine::Routine UIDailyReward::ShowCloseButtonLater() {
  co_await engine::WaitForSeconds(CloseButtonDelay);
  Show(CloseButton, true);
}

void UIDailyReward::UIDayCheck() {
  const DailyRewardTimeManager* clock = DailyRewardTimeManager::Instance.get();
  // Without a clock the calendar is painted for count 0, with no active claim and no close button.
  const int count = clock ? clock->DayCount : 0;
  const bool active = clock && clock->DailyRewardActive;
  Show(CloseButton, clock && clock->CloseButtonActive);
  for (int i = 0; i < static_cast<int>(daySettings.size()); ++i) {
    Day& day = daySettings[static_cast<std::size_t>(i)];
    // This method runs again after each claim, so old listeners go first. Otherwise a claimed slot
    // would still react, and a slot that stays claimable would call GetReward twice for one tap.
    if (ui::Button* button = day.DayButton.get()) button->onClick.RemoveAllListeners();
    const DailyRewardRule::DayState state = DailyRewardRule::StateOf(i, count, active);
    if (state == DailyRewardRule::DayState::Claimable) {
      if (ui::Button* button = day.DayButton.get()) {
        button->onClick.AddListener(*this, [this, i] { GetReward(i); });
      }
    }
    Show(day.FrameBG, state == DailyRewardRule::DayState::Claimable);
    Show(day.DayConfirmCheckBG, state == DailyRewardRule::DayState::Claimed);
    Show(day.DayLockCheckBG, state == DailyRewardRule::DayState::Locked);
    if (ui::Text* price = day.DayPriceText.get()) price->text = std::to_string(day.Price);
  }
}

void UIDailyReward::GetReward(int dayIndex) {
  DailyRewardTimeManager* clock = DailyRewardTimeManager::Instance.get();
  if (!clock || dayIndex < 0 || dayIndex >= static_cast<int>(daySettings.size())) return;
  // The account's calendar, downloaded while the popup is open, may have moved on.
  if (DailyRewardRule::StateOf(dayIndex, clock->DayCount, clock->DailyRewardActive) != DailyRewardRule::DayState::Claimable) {
    // An outdated slot pays nothing; the repaint brings the popup in line with the clock.
    UIDayCheck();
    return;
  }
  ADSEarnDay = dayIndex;
  if (SoundManager* sound = SoundManager::Instance.get()) sound->CreateSoundPrefab(SoundID::GUNLUK_ODULLER_CARK);
  // From here on dayIndex names the slot, not the clock's count, which these calls may change.
  clock->SetDayCount();
  clock->DailyRewardReset();
  Show(CloseButton, true);
  engine::Log::Info("REWARD");
  const Day day = daySettings[static_cast<std::size_t>(dayIndex)];
  const AppValueEconomy* values = AppValueEconomy::Held();
  // The payment is measured as the change in balance, because a car slot may pay no currency, or
  // its Price once per matching car. MONEY going from 500 to 700 registers 200 money and 0 gold.
  const int goldBefore = values ? values->GOLD : 0;
  const int moneyBefore = values ? values->MONEY : 0;
  PayDay(day);
  // A day's reward is paid once per account, on whichever device claims it first.
  if (values && DailyRewardTimeManager::IsDate(clock->DateTime)) {
    // The date's day number names the event, so a claim without a valid date is paid but not
    // registered here.
    PlayfabManager::RewardOnce({std::string(RewardEvent::kDay),
                                std::to_string(DailyRewardTimeManager::DayNumber(clock->DateTime)),
                                values->GOLD - goldBefore, values->MONEY - moneyBefore});
  }
  clock->SaveTime();
  clock->UploadPlace();
  UIDayCheck();
  Show(ADSEarn, true);
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance.get()) {
    analytics->AnalyticDiscover(analytics->Counter_DailyReward + day.Name);
  }
}

// Serves both the claim and the extra video. Gold and money slots pay Price directly. A car slot
// goes through the matching cars, and for each one CarSlotPrize decides from isBuy whether to
// unlock it or pay Price in money.
void UIDailyReward::PayDay(const Day& day) {
  AppValueEconomy* values = AppValueEconomy::Held();
  const DailyRewardRule::Prize prize = DailyRewardRule::PrizeOf(day.RewardCarActive, day.PriceGoldActive);
  if (prize != DailyRewardRule::Prize::Car) {
    if (!values) return;
    if (prize == DailyRewardRule::Prize::Gold) {
      values->GameGoldEconomy(day.Price);
    } else {
      values->GameMoneyEconomy(day.Price);
    }
    return;
  }
  VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  if (!dataset) return;
  // Stops before an empty name is matched against the car ids; such a slot pays nothing.
  if (day.RewardCarName.empty()) {
    engine::Log::Warning("GetReward -> UIDailyReward -> the car slot \"" + day.Name + "\" names no car");
    return;
  }
  // Every store replaces the records, so the matching cars are found by id again each time.
  std::vector<VehicleID> matches;
  for (const VehicleData& record : dataset->currentVehicleDataset.VehicleData) {
    if (DailyRewardRule::SlotNamesCar(day.RewardCarName, engine::EnumName(record.vehicleID))) {
      matches.push_back(record.vehicleID);
    }
  }
  // Remembers that at least one car was unlocked, so the garage is relinked once after the loop
  // and not once per car.
  bool stored = false;
  for (VehicleID id : matches) {
    for (VehicleData& record : dataset->currentVehicleDataset.VehicleData) {
      if (record.vehicleID != id) continue;
      if (DailyRewardRule::CarSlotPrize(record.isBuy) == DailyRewardRule::Prize::Money) {
        // Paid per car: two matches that both turn into money at a Price of 500 pay 1000.
        if (values) values->GameMoneyEconomy(day.Price);
        engine::Log::Info("REWARD MONEY");
      } else {
        record.isBuy = true;
        dataset->SaveVehicleDataset(true);
        stored = true;
        engine::Log::Info("REWARD CAR");
      }
      // Must leave the inner loop here, since the save may have replaced the records it was
      // walking through.
      break;
    }
  }
  // The garage's entries hold copies of the records they show.
  if (stored) {
    if (MenuGarage* garage = MenuGarage::Live()) garage->RelinkVehicleDataAfterMerge();
  }
}

void UIDailyReward::SetADSWatchButton() {
  // Only asks for the video; the payment is made in AdsWatchADSReward.
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowAdReward(ads->rewardedDailyRewardExtra);
}

void UIDailyReward::AdsWatchADSReward() {
  // Before a claim ADSEarnDay is -1, and a completed video pays nothing.
  if (ADSEarnDay < 0 || ADSEarnDay >= static_cast<int>(daySettings.size())) return;
  // Goes straight to PayDay, so the extra payment neither moves the clock nor registers an account
  // event.
  PayDay(daySettings[static_cast<std::size_t>(ADSEarnDay)]);
}

void UIDailyReward::SetCloseButton() {
  if (UIManager* manager = UIManager::Instance.get()) manager->UIPopupDestroyPrefabTransform();
}
