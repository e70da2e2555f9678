#include "services/AchievementManager.h"

#include "frame/AppValueController.h"
#include "frame/PersistentManager.h"

engine::Ref<AchievementManager> AchievementManager::Instance;

void AchievementManager::Awake() { ClaimPersistentInstance(Instance, *this); }

void AchievementManager::SetAchievement(AchievementsID id) { raisedAchievements.push_back(id); }

void AchievementManager::CheckAchievementData() {
  const AppValueController* values = AppValueController::Instance.get();
  checkedBalances.push_back(values ? CheckedBalances{values->MONEY, values->GOLD} : CheckedBalances{});
}

void AchievementManager::PlayfabGetData(std::string) {}
