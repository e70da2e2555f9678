#include "services/LoginGameCenterManager.h"

#include <memory>
#include <utility>

#include "frame/AppValueNames.h"
#include "frame/AppValuePlayerRecord.h"
#include "frame/AppValuePlayerRecord.h"
#include "frame/GameSettings.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentInstance.h"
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

void LoginGameCenterManager::Awake() {
  if (ClaimPersistentInstance(Instance, *this)) PlayerSignIn::Claim(*this);
}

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
  // One attempt at a time: a second success would run the whole backend chain twice.
  if (attemptPending_) return;
  std::shared_ptr<gameservice::GameService>& held = ActivatedService();
  // Once per process; a newly installed service (a test's) is set up on its first use too.
  if (held != gameservice::GameService::Installed()) {
    held = gameservice::GameService::Installed();
    held->InitializeInstance(gameservice::ClientConfiguration::Default());
    // Off unless the settings ask: its lines carry the player's identity.
    held->SetDebugLogEnabled(GameSettings::Get("GameServiceDebugLog") == "on");
    held->Activate();
  }
  engine::Ref<LoginGameCenterManager> self(*this);
  attemptPending_ = true;
  held->Authenticate([self](bool success) {
    if (LoginGameCenterManager* live = self.get()) live->OnAuthenticated(success);
  });
}

void LoginGameCenterManager::OnAuthenticated(bool success) {
  attemptPending_ = false;
  const gameservice::GameService& service = *ActivatedService();
  std::string id = success ? service.LocalUserId() : std::string();
  // A platform that reports success without a player id has signed nobody in.
  if (success && id.empty()) {
    engine::Log::Warning("LoginGameCenterManager -> sign-in reported success without a player id");
    success = false;
  }
  loginSuccessful = success;
  AppValuePlayerRecord* values = AppValuePlayerRecord::Held();
  if (success) {
    engine::Log::Info("Authentication successful");
    // The platform's name, else the one the record already has, else a generated one.
    std::string name = service.LocalUserName();
    if (name.empty() && values) {
      if (values->playerData.name.empty()) values->playerData.name = GeneratedDriverName();
      name = values->playerData.name;
    }
    SuccessfulAuthentication(std::move(id), std::move(name));
  } else {
    engine::Log::Info("Authentication failed");
    if (values) {
      AppValuePlayerRecord::PlayerData& record = values->playerData;
      if (record.name.empty()) record.name = GeneratedDriverName();
      record.LoginActive = false;
    }
  }
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance.get()) analytics->StartGameAnalytics();
}

std::string LoginGameCenterManager::GeneratedDriverName() {
  const std::string word = LanguageManager::Instance ? LanguageManager::Instance->DriverText : std::string();
  return word + std::to_string(engine::Random::Range(1000, 9999));
}

void LoginGameCenterManager::SuccessfulAuthentication(std::string UserID, std::string UserName) {
  if (AppValuePlayerRecord* values = AppValuePlayerRecord::Held()) {
    values->playerData.ID = UserID;
    values->playerData.name = std::move(UserName);
    values->PlayerDataSave(false);
    // The platform's id and name, not the player's progress: a record on the backend still wins.
    if (PlayfabManager* backend = PlayfabManager::Instance.get()) {
      backend->ForgetLocalChange(AppValueNames::Held()->PlayfabPlayerDataText);
    }
  }
  if (PlayfabManager* backend = PlayfabManager::Instance.get()) backend->StartPlayfabManager(UserID);
  if (AdsManager* ads = AdsManager::Instance.get()) ads->AdmostSetUserID(UserID);
}
