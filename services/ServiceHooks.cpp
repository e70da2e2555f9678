/*
 * Forwards the registration call to AdsManager, which supplies the reward grants.
 */
#include "services/ServiceHooks.h"

#include "services/AdsManager.h"

void RegisterServiceHooks() {
  AdsManager::RegisterRewardGrants();
}
