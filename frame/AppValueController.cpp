#include "frame/AppValueController.h"

#include <utility>

#include "frame/BackendUpload.h"
#include "frame/BalanceNotice.h"
#include "frame/BalanceRule.h"
#include "frame/GameSettings.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "frame/UIPrefabNames.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/World.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "texts/LanguageKey.h"

engine::Ref<AppValueController> AppValueController::Instance;

const AppValueNames* AppValueNames::Held() { return AppValueController::Instance.get(); }
AppValueFlags* AppValueFlags::Held() { return AppValueController::Instance.get(); }
AppValueEconomy* AppValueEconomy::Held() { return AppValueController::Instance.get(); }
AppValuePlayerRecord* AppValuePlayerRecord::Held() { return AppValueController::Instance.get(); }
AppValueSceneLoad* AppValueSceneLoad::Held() { return AppValueController::Instance.get(); }

namespace {

void OpenInsufficientBalancePopup() {
  if (UIManager* ui = UIManager::Instance.get()) ui->UIPopupCreatePrefabs(UIPrefabNames::UIPopupDirectStore);
}

// One currency as the operations below see it.
struct Currency {
  int& held;
  const std::string& storeKey;
  BalanceChange::Currency name;
  const std::string& backendKey;
};

bool ChangeBalance(AppValueController& values, Currency currency, int fee) {
  // The badges count the balance as it was before this change.
  BalanceNotice::Tell({BalanceChange::Step::Asked, currency.name, fee});
  if (!BalanceRule::Covers(currency.held, fee)) {
    OpenInsufficientBalancePopup();
    return false;
  }
  BalanceNotice::Tell({BalanceChange::Step::Taken, currency.name, fee});
  currency.held = BalanceRule::Apply(AppValueController::StoredBalance(currency.storeKey), fee);
  prefs::PlayerPrefs::SetInt(currency.storeKey, currency.held);
  if (UIManager* ui = UIManager::Instance.get()) ui->UIUpdateForGoldAndMoney();
  values.PlayfabSaveData(currency.backendKey, std::to_string(currency.held));
  return true;
}

bool IsEnough(Currency currency, int fee, bool AutomaticQuery) {
  currency.held = AppValueController::StoredBalance(currency.storeKey);
  if (BalanceRule::Covers(currency.held, fee)) return true;
  if (!AutomaticQuery) OpenInsufficientBalancePopup();
  return false;
}

}  // namespace

AppValueController::AppValueController() {
  PrivacyLink = GameSettings::Get("PrivacyLink");
  UserAgreementLink = GameSettings::Get("UserAgreementLink");
  LicenseAgreementLink = GameSettings::Get("LicenseAgreementLink");
  StoreGooglePlay = GameSettings::Get("StoreGooglePlay");
  DiscordLink = GameSettings::Get("DiscordLink");
  PackageIdentifier = GameSettings::Get("PackageIdentifier");
  StoreAppStore = GameSettings::Get("StoreAppStore");
}

void AppValueController::Awake() {
  ClaimPersistentInstance(Instance, *this);
  LanguageKey::Answer([]() -> std::optional<std::string> {
    if (AppValueController* values = Instance.get()) return values->LanguageSettingName;
    return std::nullopt;
  });
}

void AppValueController::Start() { PlayerDataSave(true); }

namespace {

// The backend twin and the first-run value of a stored balance key.
struct BalanceKeys {
  std::string backendKey;
  int firstRun = 0;
};

BalanceKeys KeysOf(const std::string& storeKey) {
  const AppValueController* v = AppValueController::Instance.get();
  const bool gold = storeKey == (v ? v->GOLDName : std::string("GOLD"));
  if (gold) return {v ? v->PlayfabPlayerGoldText : std::string("RozoZiru"), AppValueEconomy::kFirstRunGOLD};
  return {v ? v->PlayfabPlayerMoneyText : std::string("PelkMoney"), AppValueEconomy::kFirstRunMONEY};
}

// What the store holds under the key when it is not a usable balance, for the log.
std::string WhatIsStored(const std::string& key) {
  const auto store = prefs::PlayerPrefs::Current();
  const std::optional<prefs::ValueType> type = store ? store->TypeOf(key) : std::nullopt;
  if (!type) return "is missing";
  if (*type == prefs::ValueType::Int) return "stored as " + std::to_string(store->GetInt(key)) + " cannot be right";
  return *type == prefs::ValueType::Float ? "holds a fraction" : "holds a text";
}

}  // namespace

AppValueController::BalanceRead AppValueController::ReadStoredBalance(const std::string& key, bool missingIsDamage) {
  const auto store = prefs::PlayerPrefs::Current();
  const std::optional<prefs::ValueType> type = store ? store->TypeOf(key) : std::nullopt;
  if (type == prefs::ValueType::Int) {
    const int stored = store->GetInt(key);
    if (!BalanceRule::StoredIsDamaged(stored)) return {stored, false};
  }
  const BalanceKeys keys = KeysOf(key);
  // The device's own last change waits for the account in the same commit as the balance;
  // else the account's value as last heard from. Either is what the device really holds.
  std::optional<int> standIn;
  if (const std::optional<std::string> recalled = BackendUpload::Recalled(keys.backendKey)) {
    standIn = BalanceRule::Read(*recalled).value;
  }
  // A store the start-up has not filled yet holds no balance at all.
  if (!type && !standIn && !missingIsDamage) return {0, false};
  // Nothing known beyond the store: the balance the device began with, which is what a
  // first download counts this device's changes from, so nothing is taken as spent.
  const int value = standIn.value_or(keys.firstRun);
  engine::Log::Error("StoredBalance -> AppValueController -> " + key + " " + WhatIsStored(key) + "; " +
                     std::to_string(value) +
                     (standIn ? " (the account's, with the changes made here) stands for it"
                              : " (the first-run balance) stands for it"));
  return {value, true};
}

int AppValueController::StoredBalance(const std::string& key) { return ReadStoredBalance(key, false).value; }

void AppValueController::RepairStoredBalances() {
  for (const std::string* key : {&MONEYName, &GOLDName}) {
    const BalanceRead read = ReadStoredBalance(*key, true);
    if (read.damaged) prefs::PlayerPrefs::SetInt(*key, read.value);
  }
}

void AppValueController::PlayerDataGet() {
  const std::string stored = prefs::PlayerPrefs::GetString(PlayerDataText);
  if (stored.empty()) return;
  if (stored.size() > kMaxPlayerDataBytes) {
    engine::Log::Warning("PlayerDataGet -> AppValueController -> stored player record ignored: " +
                         std::to_string(stored.size()) + " bytes is longer than any player record");
    return;
  }
  PlayerData read;
  if (const json::ReadResult r = json::Read(stored, read); !r) {
    engine::Log::Warning("PlayerDataGet -> AppValueController -> stored player record ignored: " + r.error);
    return;
  }
  // The stored record replaces the held one, but for a name the store lacks: the name
  // generated after a failed sign-in lives in memory until the next save.
  if (read.name.empty()) read.name = playerData.name;
  playerData = std::move(read);
  if (!playerData.AvatarIndex.empty()) return;
  PlayerData corrected = playerData;
  corrected.AvatarIndex.assign(1, '0');  // GCC 12 -O3 gives a false -Wrestrict for = "0" here
  const std::string text = json::Write(corrected);
  prefs::PlayerPrefs::SetString(PlayerDataText, text);
  PlayfabSaveData(PlayfabPlayerDataText, text);
  // The text just written is ours, so it reads back.
  if (!json::Read(prefs::PlayerPrefs::GetString(PlayerDataText), playerData)) playerData = std::move(corrected);
}

void AppValueController::PlayerDataSave(bool update) {
  if (update) PlayerDataGet();
  const std::string id = device::Device::UniqueIdentifier();
  playerData.DeviceID = id.empty() ? "unknown" : id;
  const std::string text = json::Write(playerData);
  prefs::PlayerPrefs::SetString(PlayerDataText, text);
  PlayfabSaveData(PlayfabPlayerDataText, text);
}

void AppValueController::PlayfabGetPlayerData(std::string dataJSON) {
  PlayerData read;
  if (const json::ReadResult r = json::Read(dataJSON, read); !r) {
    engine::Log::Warning("PlayfabGetPlayerData -> AppValueController -> downloaded player record ignored: " +
                         r.error);
    return;
  }
  // Whether this session is logged in is the session's, not the stored record's.
  read.LoginActive = playerData.LoginActive;
  playerData = std::move(read);
  PlayerDataSave(false);
}

void AppValueController::PlayfabSaveData(std::string KeyID, std::string data) {
  StartCoroutine(BackendUpload::SetUserData(std::move(KeyID), std::move(data)));
}

std::optional<int> AppValueController::ParseBalance(std::string_view text, std::string_view key) {
  const BalanceRule::Reading read = BalanceRule::Read(text);
  if (read.kind == BalanceRule::Reading::Kind::NotANumber) {
    std::string shown(text.substr(0, 40));
    for (char& c : shown) {
      if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    engine::Log::Warning("PlayfabGetData -> AppValueController -> balance " + std::string(key) + " \"" + shown +
                         "\" is not a number");
  } else if (read.kind == BalanceRule::Reading::Kind::Negative) {
    engine::Log::Error("PlayfabGetData -> AppValueController -> " + std::string(key) + " downloaded as " +
                       std::to_string(*read.sent) + " reads as 0");
  } else if (read.kind == BalanceRule::Reading::Kind::PastTheTop) {
    engine::Log::Error("PlayfabGetData -> AppValueController -> " + std::string(key) + " downloaded as " +
                       std::to_string(*read.sent) + " is past what the game pays out; the balance stays");
  }
  return read.value;
}

void AppValueController::PlayfabGetData(std::string dataJSON, bool Gold) {
  const std::optional<int> value = ParseBalance(dataJSON, Gold ? PlayfabPlayerGoldText : PlayfabPlayerMoneyText);
  if (!value) return;
  if (Gold) {
    GOLD = *value;
    prefs::PlayerPrefs::SetInt(GOLDName, GOLD);
  } else {
    MONEY = *value;
    prefs::PlayerPrefs::SetInt(MONEYName, MONEY);
  }
  if (UIManager* ui = UIManager::Instance.get()) ui->UIUpdateForGoldAndMoney();
}

bool AppValueController::GameMoneyEconomy(int fee) {
  return ChangeBalance(*this, {MONEY, MONEYName, BalanceChange::Currency::PelkMoney, PlayfabPlayerMoneyText},
                       fee);
}

bool AppValueController::GameGoldEconomy(int fee) {
  return ChangeBalance(*this, {GOLD, GOLDName, BalanceChange::Currency::RozoZiru, PlayfabPlayerGoldText},
                       fee);
}

bool AppValueController::GameMoneyEconomyIsEnoughMoneyForBuy(int fee, bool AutomaticQuery) {
  return IsEnough({MONEY, MONEYName, BalanceChange::Currency::PelkMoney, PlayfabPlayerMoneyText}, fee,
                  AutomaticQuery);
}

bool AppValueController::GameGoldEconomyIsEnoughGoldForBuy(int fee, bool AutomaticQuery) {
  return IsEnough({GOLD, GOLDName, BalanceChange::Currency::RozoZiru, PlayfabPlayerGoldText}, fee,
                  AutomaticQuery);
}

void AppValueController::LoadScene(int sceneIndex) {
  // A double press must not count a second loading-screen opening or queue a second load.
  if (SceneLoadActive()) {
    engine::Log::Warning("LoadScene -> AppValueController -> a load runs, scene " + std::to_string(sceneIndex) +
                         " ignored");
    return;
  }
  sceneLoadStarted_ = true;
  sceneLoadOperation_.reset();
  StartCoroutine(LoadPrepare(sceneIndex));
}

bool AppValueController::SceneLoadActive() const {
  if (!sceneLoadStarted_) return false;
  // Over once the scene is switched in, before this holder's routine sees it a frame later.
  return !sceneLoadOperation_ || !sceneLoadOperation_->isDone;
}

engine::Routine AppValueController::LoadPrepare(int sceneIndex) {
  if (UIManager* ui = UIManager::Instance.get()) co_await ui->UIDestroyPrefabTransformAnimation();
  if (UILoading* loading = UILoading::Instance.get()) loading->LoadingActive();
  StartCoroutine(LoadAsynchronously(sceneIndex));
  co_await engine::NextFrame{};
}

engine::Routine AppValueController::LoadAsynchronously(int sceneIndex) {
  // The engine logs an index it does not know.
  const std::shared_ptr<engine::AsyncOperation> operation = engine::SceneManager::LoadSceneAsync(sceneIndex);
  sceneLoadOperation_ = operation;
  if (!operation) {
    sceneLoadStarted_ = false;
    co_return;
  }
  while (!operation->isDone) {
    // 0.9 means loaded and waiting to be switched in: the scene load's half of the bar.
    if (UILoading* loading = UILoading::Instance.get()) {
      loading->TargetSliderValue = engine::Mathf::Clamp01(operation->progress / 0.9f) * 0.5f;
    }
    co_await engine::NextFrame{};
  }
  // A load started after the switch is its own.
  if (sceneLoadOperation_ == operation) sceneLoadStarted_ = false;
}
