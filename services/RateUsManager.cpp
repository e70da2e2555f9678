#include "services/RateUsManager.h"

#include "frame/PersistentManager.h"

engine::Ref<RateUsManager> RateUsManager::Instance;

void RateUsManager::Awake() { ClaimPersistentInstance(Instance, *this); }
