#include "services/DailyRewardTimeManager.h"

#include "frame/PersistentManager.h"

engine::Ref<DailyRewardTimeManager> DailyRewardTimeManager::Instance;

void DailyRewardTimeManager::Awake() { ClaimPersistentInstance(Instance, *this); }
