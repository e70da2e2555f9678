#include "services/PlayfabManager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "frame/AppValueController.h"
#include "frame/GameSettings.h"
#include "frame/PersistentManager.h"
#include "frame/VehicleDatasetManager.h"
#include "modes/ParkLevelController.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "platform/engine/Log.h"
#include "platform/gameservice/GameService.h"
#include "services/AchievementManager.h"

engine::Ref<PlayfabManager> PlayfabManager::Instance;

namespace {

// A late answer finds the manager gone instead of calling into freed memory.
template <class Result>
backend::Success<Result> To(PlayfabManager& manager, void (PlayfabManager::*handler)(Result)) {
  engine::Ref<PlayfabManager> self(manager);
  return [self, handler](const Result& result) {
    if (PlayfabManager* live = self.get()) (live->*handler)(result);
  };
}

backend::Failure ToError(PlayfabManager& manager, void (PlayfabManager::*handler)(backend::BackendError)) {
  engine::Ref<PlayfabManager> self(manager);
  return [self, handler](const backend::BackendError& error) {
    if (PlayfabManager* live = self.get()) (live->*handler)(error);
  };
}

}  // namespace

PlayfabManager::PlayfabManager() : PlayfabTitleID(GameSettings::Get("PlayfabTitleID")) {}

void PlayfabManager::Awake() { ClaimPersistentInstance(Instance, *this); }

void PlayfabManager::Update() {
  if (Instance.get() != this || MyPlayfabID.empty() || downloadPending_ || pending_.empty()) return;
  const std::uint64_t frame = world().time().frameCount;
  std::vector<std::pair<std::uint64_t, std::string>> due;
  for (const auto& [key, upload] : pending_) {
    if (upload.frame < frame && !inFlight_.contains(key)) due.emplace_back(upload.order, key);
  }
  std::sort(due.begin(), due.end());
  for (const auto& [order, key] : due) {
    auto node = pending_.extract(key);
    Send(key, std::move(node.mapped().data));
  }
}

void PlayfabManager::StartPlayfabManager(std::string userID) {
  backend::BackendClient& client = backend::BackendClient::Get();
  if (!client.HasTitleId()) client.SetTitleId(PlayfabTitleID);
  client.LoginWithCustomID(std::move(userID), gameservice::GameService::Get().LocalUserSecret(), true,
                           To<backend::LoginResult>(*this, &PlayfabManager::OnLoginSuccess),
                           ToError(*this, &PlayfabManager::OnLoginFailure));
}

void PlayfabManager::OnLoginSuccess(backend::LoginResult result) {
  // The player id identifies the account: it stays out of the log.
  engine::Log::Info("PlayfabManager->OnLoginSuccess->[player id withheld]");
  MyPlayfabID = std::move(result.PlayFabId);
  // The uploads wait for the download, so its reply is measured against what this run changed.
  downloadPending_ = true;
  AppValueController* values = AppValueController::Instance.get();
  if (values) values->playerData.LoginActive = true;
  if (values) {
    backend::BackendClient::Get().UpdateUserTitleDisplayName(
        values->playerData.name, To<backend::UpdateUserTitleDisplayNameResult>(*this, &PlayfabManager::OnDisplayName),
        ToError(*this, &PlayfabManager::ErrorPlayfab));
  }
  StartCoroutine(GetPlayerData());
}

void PlayfabManager::OnLoginSuccess(std::string playFabId) { OnLoginSuccess(backend::LoginResult{std::move(playFabId)}); }

void PlayfabManager::OnLoginFailure(backend::BackendError error) {
  engine::Log::Warning("PlayfabManager->OnLoginFailure->" + error.GenerateErrorReport());
  if (AppValueController::Instance) AppValueController::Instance->playerData.LoginActive = false;
}

void PlayfabManager::OnLoginFailure(std::string errorReport) {
  OnLoginFailure(backend::BackendError{"", std::move(errorReport)});
}

void PlayfabManager::OnDisplayName(backend::UpdateUserTitleDisplayNameResult result) {
  engine::Log::Info("PlayfabManager->OnDisplayName->" + result.DisplayName);
  StartPhotonManager(result.DisplayName);
}

void PlayfabManager::StartPhotonManager(std::string nicname) {
  if (PhotonMultiplayerManager* photon = PhotonMultiplayerManager::Instance.get()) {
    photon->ConnectToRegionMaster(MyPlayfabID, std::move(nicname));
  }
  if (AchievementManager* badges = AchievementManager::Instance.get()) {
    badges->SetAchievement(AchievementManager::AchievementsID::BadgeOnline);
  }
}

engine::Routine PlayfabManager::SetUserData(std::string keyID, std::string data) {
  while (!Instance) co_await engine::NextFrame{};
  Instance->Queue(std::move(keyID), std::move(data));
}

void PlayfabManager::Queue(std::string keyID, std::string data) {
  changedThisRun_.insert(keyID);
  PendingUpload& upload = pending_[std::move(keyID)];
  upload.data = std::move(data);
  upload.order = ++nextOrder_;
  upload.frame = world().time().frameCount;
}

void PlayfabManager::Send(std::string keyID, std::string data) {
  sentUserData.push_back({keyID, data});
  inFlight_.insert(keyID);
  std::map<std::string, std::string> pair;
  pair.emplace(keyID, std::move(data));
  engine::Ref<PlayfabManager> self(*this);
  backend::BackendClient::Get().UpdateUserData(
      std::move(pair),
      [self, keyID](const backend::UpdateUserDataResult& result) {
        if (PlayfabManager* live = self.get()) {
          live->Sent(keyID);
          live->SetDataSuccess(result);
        }
      },
      [self, keyID](const backend::BackendError& error) {
        if (PlayfabManager* live = self.get()) {
          live->Sent(keyID);
          live->ErrorPlayfab(error);
        }
      });
}

void PlayfabManager::Sent(const std::string& keyID) { inFlight_.erase(keyID); }

void PlayfabManager::SetDataSuccess(backend::UpdateUserDataResult result) {
  engine::Log::Info("PlayfabManager->SetDataSuccess->" + std::to_string(result.DataVersion));
}

engine::Routine PlayfabManager::GetPlayerData() {
  while (MyPlayfabID.empty()) co_await engine::NextFrame{};
  RequestUserData();
}

void PlayfabManager::RequestUserData() {
  backend::BackendClient::Get().GetUserData(MyPlayfabID,
                                            To<backend::GetUserDataResult>(*this, &PlayfabManager::GetUserDataSuccess),
                                            ToError(*this, &PlayfabManager::OnDownloadFailed));
}

void PlayfabManager::OnDownloadFailed(backend::BackendError error) {
  downloadPending_ = false;
  ErrorPlayfab(std::move(error));
}

bool PlayfabManager::KeepsLocal(const std::string& keyID) const {
  if (!changedThisRun_.contains(keyID)) return false;
  engine::Log::Info("PlayfabManager->UserDataSuccess->" + keyID + " changed on this device; the local value is kept");
  return true;
}

void PlayfabManager::GetUserDataSuccess(std::optional<std::map<std::string, std::string>> data) {
  backend::GetUserDataResult result;
  if (data) {
    auto& records = result.Data.emplace();
    for (auto& [key, value] : *data) records[key] = backend::UserDataRecord{std::move(value)};
  }
  GetUserDataSuccess(std::move(result));
}

void PlayfabManager::GetUserDataSuccess(backend::GetUserDataResult result) {
  downloadPending_ = false;
  if (!result.Data) {
    engine::Log::Info("PlayfabManager->UserDataSuccess->DATA YOK");
    return;
  }
  const auto& data = *result.Data;
  auto find = [&](const std::string& key) -> const std::string* {
    const auto it = data.find(key);
    return it == data.end() ? nullptr : &it->second.Value;
  };
  // The key names are the holder's fields; without it, their usual values.
  const AppValueController* names = AppValueController::Instance.get();
  auto key = [&](std::string AppValueController::*field, const char* usual) {
    return names ? names->*field : std::string(usual);
  };
  if (VehicleDatasetManager::Instance) {
    if (const std::string* text = find(key(&AppValueController::PlayfabVehicleDatasetText, "VehicleDataset"))) {
      VehicleDatasetManager::Instance->PlayfabGetData(*text);
    }
  }
  if (ParkLevelController::Instance) {
    if (const std::string* text = find(key(&AppValueController::PlayfabParkSystemDatasetText, "ParkSystemDataset"))) {
      ParkLevelController::Instance->PlayfabGetData(*text);
    }
  }
  if (ParkLevelController::Instance) {
    if (const std::string* text = find(key(&AppValueController::PlayfabParkSystemLevelIndexText, "ParkSystemLevelIndex"))) {
      ParkLevelController::Instance->PlayfabGetDataLevelIndex(*text);
    }
  }
  if (AchievementManager::Instance) {
    if (const std::string* text = find(key(&AppValueController::PlayfabAchievementDatasetText, "AchievementDataset"))) {
      AchievementManager::Instance->PlayfabGetData(*text);
    }
  }
  AppValueController* values = AppValueController::Instance.get();
  if (!values) return;
  // What this run changed before the reply stays: its upload follows the download.
  if (const std::string* text = find(values->PlayfabPlayerGoldText); text && !KeepsLocal(values->PlayfabPlayerGoldText)) {
    values->PlayfabGetData(*text, true);
  }
  if (const std::string* text = find(values->PlayfabPlayerMoneyText);
      text && !KeepsLocal(values->PlayfabPlayerMoneyText)) {
    values->PlayfabGetData(*text, false);
  }
  if (const std::string* text = find(values->PlayfabPlayerDataText); text && !KeepsLocal(values->PlayfabPlayerDataText)) {
    values->PlayfabGetPlayerData(*text);
  }
}

void PlayfabManager::ErrorPlayfab(backend::BackendError error) {
  engine::Log::Warning("PlayfabManager->ErrorPlayfab->" + error.GenerateErrorReport());
}
