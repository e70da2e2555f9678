#include "services/LoginGameCenterManager.h"

#include "frame/AppValueController.h"
#include "frame/PersistentManager.h"
#include "platform/engine/Log.h"

engine::Ref<LoginGameCenterManager> LoginGameCenterManager::Instance;

void LoginGameCenterManager::Awake() { ClaimPersistentInstance(Instance, *this); }

void LoginGameCenterManager::AuthenticateGooglePlay() {
  engine::Log::Info("AuthenticateGooglePlay -> LoginGameCenterManager -> no platform game service");
}

void LoginGameCenterManager::SuccessfulAuthentication(std::string userID, std::string userName) {
  if (!AppValueController::Instance) return;
  auto& record = AppValueController::Instance->playerData;
  record.ID = std::move(userID);
  record.name = std::move(userName);
  record.LoginActive = true;
  AppValueController::Instance->PlayerDataSave(false);
}
