#include "services/ServiceHooks.h"

#include "frame/BackendUpload.h"
#include "services/AdsManager.h"
#include "services/PlayfabManager.h"

void RegisterServiceHooks() {
  BackendUpload::Register(&PlayfabManager::SetUserData);
  AdsManager::RegisterRewardGrants();
}
