/*
 * Registers the "ThreeXCoin" reward: when granted, it marks the video as watched on the live city
 * manager, pays the extra money and refreshes the end screen if one is found.
 */
#include "driving/DrivingHooks.h"

#include "driving/UIGameEnd.h"
#include "frame/AppValueEconomy.h"
#include "frame/AppValueNames.h"
#include "frame/RewardGrants.h"
#include "modes/CityManager.h"
#include "modes/LevelEndReward.h"
#include "platform/engine/World.h"

void RegisterDrivingHooks() {
  RewardGrants::Register("ThreeXCoin", [] {
    CityManager* city = CityManager::Instance.get();
    if (city == nullptr) return;  // the end screen's scene is gone
    city->GameEndRewardedVideoWatch = true;
    if (AppValueEconomy* values = AppValueEconomy::Held()) {
      const int multiple = AppValueNames::Held()->ADSRewardGameEndMultiple;
      values->GameMoneyEconomy(LevelEndReward::VideoExtra(city->TotalReward, multiple));
    }
    // Comes last, so the refreshed screen can already see the watched flag and the payment.
    if (UIGameEnd* screen = engine::FindObjectOfType<UIGameEnd>()) screen->UIUpdate();
  });
}
