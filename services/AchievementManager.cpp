#include "services/AchievementManager.h"

#include "frame/PersistentManager.h"

engine::Ref<AchievementManager> AchievementManager::Instance;

void AchievementManager::Awake() { ClaimPersistentInstance(Instance, *this); }

void AchievementManager::SetAchievement(AchievementsID id) { raisedAchievements.push_back(id); }

void AchievementManager::CheckAchievementData() {}

void AchievementManager::PlayfabGetData(std::string) {}
