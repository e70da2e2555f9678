#include "services/LoginGameCenterManager.h"

#include <memory>
#include <utility>

#include "frame/AppValueController.h"
#include "frame/PersistentManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/RandomSource.h"
#include "platform/gameservice/GameService.h"
#include "services/AdsManager.h"
#include "services/GameAnalyticsManager.h"
#include "services/PlayfabManager.h"
#include "texts/LanguageManager.h"

engine::Ref<LoginGameCenterManager> LoginGameCenterManager::Instance;

namespace {

// The service configured and activated on the first attempt, held for the rest of the process.
std::shared_ptr<gameservice::GameService>& ActivatedService() {
  static std::shared_ptr<gameservice::GameService> service;
  return service;
}

}  // namespace

void LoginGameCenterManager::Awake() { ClaimPersistentInstance(Instance, *this); }

void LoginGameCenterManager::Start() {
  if (Instance.get() != this) return;  // a copy on its way out
  StartCoroutine(LoginGooglePlayGames());
}

engine::Routine LoginGameCenterManager::LoginGooglePlayGames() {
  while (!loginSuccessful && tryLogin < 2) {
    AuthenticateGooglePlay();
    ++tryLogin;
    co_await engine::WaitForSeconds(5);
  }
}

void LoginGameCenterManager::AuthenticateGooglePlay() {
  std::shared_ptr<gameservice::GameService>& held = ActivatedService();
  // Once per process; a newly installed service (a test's) is set up on its first use too.
  if (held != gameservice::GameService::Installed()) {
    held = gameservice::GameService::Installed();
    held->InitializeInstance(gameservice::ClientConfiguration::Default());
    held->SetDebugLogEnabled(true);
    held->Activate();
  }
  engine::Ref<LoginGameCenterManager> self(*this);
  held->Authenticate([self](bool success) {
    if (LoginGameCenterManager* live = self.get()) live->OnAuthenticated(success);
  });
}

void LoginGameCenterManager::OnAuthenticated(bool success) {
  loginSuccessful = success;
  AppValueController* values = AppValueController::Instance.get();
  if (success) {
    engine::Log::Info("Authentication successful");
    const gameservice::GameService& service = *ActivatedService();
    SuccessfulAuthentication(service.LocalUserId(), service.LocalUserName());
  } else {
    engine::Log::Info("Authentication failed");
    if (values) {
      AppValueController::PlayerData& record = values->playerData;
      if (record.name.empty()) {
        const std::string word = LanguageManager::Instance ? LanguageManager::Instance->DriverText : std::string();
        record.name = word + std::to_string(engine::Random::Range(1000, 9999));
      }
      record.LoginActive = false;
    }
  }
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance.get()) analytics->StartGameAnalytics();
}

void LoginGameCenterManager::SuccessfulAuthentication(std::string UserID, std::string UserName) {
  if (AppValueController* values = AppValueController::Instance.get()) {
    values->playerData.ID = UserID;
    values->playerData.name = std::move(UserName);
    values->PlayerDataSave(false);
  }
  if (PlayfabManager* backend = PlayfabManager::Instance.get()) backend->StartPlayfabManager(UserID);
  if (AdsManager* ads = AdsManager::Instance.get()) ads->AdmostSetUserID(UserID);
}
