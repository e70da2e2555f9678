#include "driving/DrivingHooks.h"

#include "driving/UIGameEnd.h"
#include "frame/AppValueController.h"
#include "frame/RewardGrants.h"
#include "modes/CityManager.h"
#include "modes/LevelEndReward.h"
#include "platform/engine/World.h"

void RegisterDrivingHooks() {
  RewardGrants::Register("ThreeXCoin", [] {
    CityManager* city = CityManager::Instance.get();
    if (city == nullptr) return;  // the end screen's scene is gone
    city->GameEndRewardedVideoWatch = true;
    if (AppValueController* values = AppValueController::Instance.get()) {
      values->GameMoneyEconomy(LevelEndReward::VideoExtra(city->TotalReward, values->ADSRewardGameEndMultiple));
    }
    if (UIGameEnd* screen = engine::FindObjectOfType<UIGameEnd>()) screen->UIUpdate();
  });
}
