#include "services/PlayfabManager.h"

#include "frame/AppValueController.h"
#include "frame/GameSettings.h"
#include "frame/PersistentManager.h"
#include "frame/VehicleDatasetManager.h"
#include "modes/ParkLevelController.h"
#include "platform/engine/Log.h"
#include "services/AchievementManager.h"

engine::Ref<PlayfabManager> PlayfabManager::Instance;

PlayfabManager::PlayfabManager() : PlayfabTitleID(GameSettings::Get("PlayfabTitleID")) {}

void PlayfabManager::Awake() { ClaimPersistentInstance(Instance, *this); }

engine::Routine PlayfabManager::SetUserData(std::string keyID, std::string data) {
  while (!Instance || Instance->MyPlayfabID.empty()) co_await engine::NextFrame{};
  Instance->Send(keyID, data);
}

void PlayfabManager::Send(const std::string& keyID, const std::string& data) {
  sentUserData.push_back({keyID, data});
  ++dataVersion;
  engine::Log::Info("PlayfabManager->SetDataSuccess->" + std::to_string(dataVersion));
}

void PlayfabManager::OnLoginSuccess(std::string playFabId) {
  engine::Log::Info("PlayfabManager->OnLoginSuccess->" + playFabId);
  MyPlayfabID = std::move(playFabId);
  if (AppValueController::Instance) AppValueController::Instance->playerData.LoginActive = true;
}

void PlayfabManager::OnLoginFailure(std::string errorReport) {
  engine::Log::Warning("PlayfabManager->OnLoginFailure->" + errorReport);
  if (AppValueController::Instance) AppValueController::Instance->playerData.LoginActive = false;
}

void PlayfabManager::GetUserDataSuccess(std::optional<std::map<std::string, std::string>> data) {
  if (!data) {
    engine::Log::Info("PlayfabManager->UserDataSuccess->DATA YOK");
    return;
  }
  auto find = [&](const std::string& key) -> const std::string* {
    const auto it = data->find(key);
    return it == data->end() ? nullptr : &it->second;
  };
  AppValueController* values = AppValueController::Instance.get();
  const std::string vehicleKey = values ? values->PlayfabVehicleDatasetText : "VehicleDataset";
  if (VehicleDatasetManager::Instance) {
    if (const std::string* text = find(vehicleKey)) VehicleDatasetManager::Instance->PlayfabGetData(*text);
  }
  if (ParkLevelController::Instance) {
    if (const std::string* text = find("ParkSystemDataset")) ParkLevelController::Instance->PlayfabGetData(*text);
    if (const std::string* text = find("ParkSystemLevelIndex")) {
      ParkLevelController::Instance->PlayfabGetDataLevelIndex(*text);
    }
  }
  if (AchievementManager::Instance) {
    if (const std::string* text = find("AchievementDataset")) AchievementManager::Instance->PlayfabGetData(*text);
  }
  if (!values) return;
  if (const std::string* text = find(values->PlayfabPlayerGoldText)) values->PlayfabGetData(*text, true);
  if (const std::string* text = find(values->PlayfabPlayerMoneyText)) values->PlayfabGetData(*text, false);
  if (const std::string* text = find(values->PlayfabPlayerDataText)) values->PlayfabGetPlayerData(*text);
}
