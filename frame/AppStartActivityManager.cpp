/*
 * Brings the application up, from an empty scene to the first screen. Awake publishes the instance
 * and starts analytics; Start creates the managers in a fixed order and calls FirstRunApp, which
 * stores defaults on a first run and launches the permission and loading routines. LoadVehicles
 * waits for the vehicle data, then hands over to UIStart, which picks the screen after
 * CheckOldPlayerForOBBFile has had its chance to rebuild an old store. These steps share the
 * preference store, under key names that the configuration holder, itself one of the managers,
 * supplies.
 */
#include "frame/AppStartActivityManager.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "frame/AppValueController.h"
#include "frame/AppValueFlags.h"
#include "frame/AutoQualityDetect.h"
#include "frame/DailyRewardGate.h"
#include "frame/MenuGarage.h"
#include "frame/MinimapCanvas.h"
#include "frame/SoundManager.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleID.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/device/Device.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/vehicle/VehicleControllerSettings.h"

engine::Ref<AppStartActivityManager> AppStartActivityManager::Instance;

// The keys that survive the rebuild in CheckOldPlayerForOBBFile; a key not listed here is deleted
// by it. The flag says whether the value is copied as an integer or as text, so it has to match
// the type the rest of the program stores. The names are literals, not taken from the
// configuration holder, so a key renamed there must be renamed here too. AppVersionControl is
// absent, so under that name a finished rebuild removes the old version and is not repeated for
// it.
const std::array<AppStartActivityManager::KeptKey, 28> AppStartActivityManager::kKeptKeys = {{
    {"FIRSTRUNAPP", false},
    {"ScreenWidth", true},
    {"ScreenHeight", true},
    {"MONEY", true},
    {"GOLD", true},
    {"SelectedVehicleIndex", true},
    {"SelectedVehicleName", false},
    {"DriveControlIndex", true},
    {"QualityIndex", true},
    {"SoundIndex", false},
    {"MusicIndex", false},
    {"MobileController", true},
    {"AcceleratorSensitivity", false},
    {"PlayerData", false},
    {"Language", false},
    {"AchievementDataset", false},
    {"CareerModeActive", false},
    {"DriftModeActive", false},
    {"FreeModeActive", false},
    {"ParkSystemData", false},
    {"GameModeCategoryIndex", true},
    {"LevelIndex", true},
    {"ModeStoriesData", false},
    {"VehicleDataset", false},
    {"DaySave", false},
    {"GetDailyReward", false},
    {"DayCount", true},
    {"PrivacyConfirm", false},
}};

namespace {

// The key names and first-run balances of the configuration holder; its defaults when the
// chain broke before it was made.
struct StartKeys {
  std::string firstRun = "FIRSTRUNAPP";
  std::string screenWidth = "ScreenWidth";
  std::string screenHeight = "ScreenHeight";
  std::string money = "MONEY";
  std::string gold = "GOLD";
  std::string selectedIndex = "SelectedVehicleIndex";
  std::string selectedName = "SelectedVehicleName";
  std::string driveControl = "DriveControlIndex";
  std::string quality = "QualityIndex";
  std::string sound = "SoundIndex";
  std::string music = "MusicIndex";
  std::string mobileController = "MobileController";
  std::string accelerator = "AcceleratorSensitivity";
  std::string privacy = "PrivacyConfirm";
  std::string appVersion = "AppVersionControl";
  int startMoney = 20000;
  int startGold = 0;

  // The holder is read anew at each construction, so make one only after CreateManagers has run;
  // an earlier one could miss names and balances set in the holder.
  StartKeys() {
    const AppValueController* v = AppValueController::Instance.get();
    if (!v) return;
    firstRun = v->FirstRunApp;
    screenWidth = v->ScreenWidthText;
    screenHeight = v->ScreenHeightText;
    money = v->MONEYName;
    gold = v->GOLDName;
    selectedIndex = v->SelectedVehicleIndex;
    selectedName = v->SelectedVehicleName;
    driveControl = v->DriveControlIndexText;
    quality = v->QualityIndexText;
    sound = v->SoundIndexText;
    music = v->MusicIndexText;
    mobileController = v->MobileController;
    accelerator = v->AcceleratorSensitivity;
    privacy = v->PrivacyConfirmText;
    appVersion = v->AppVersionControlText;
    startMoney = v->MONEY;
    startGold = v->GOLD;
  }
};

// An absent store and an absent key both give nullopt, so callers treat them alike:
// FirstRunPending says yes and the old-version check says no.
std::optional<prefs::ValueType> StoredType(std::string_view key) {
  const auto store = prefs::PlayerPrefs::Current();
  return store ? store->TypeOf(key) : std::nullopt;
}

// Missing or empty; a marker stored as a number is neither, so it never rewrites the player's
// balances with the first-run ones.
bool FirstRunPending(const std::string& key) {
  const auto type = StoredType(key);
  if (!type) return true;
  if (*type != prefs::ValueType::String) {
    engine::Log::Warning("FirstRunApp -> AppStartActivityManager -> \"" + key +
                         "\" holds a number, taken as set");
    return false;
  }
  return prefs::PlayerPrefs::GetString(key).empty();
}

// The decimal sign ParseAppVersion expects in a stored version. Languages not listed fall back to
// the point.
char DeviceDecimalSeparator() {
  using device::SystemLanguage;
  switch (device::Device::Language()) {
    case SystemLanguage::Turkish:
    case SystemLanguage::Portuguese:
    case SystemLanguage::Spanish:
    case SystemLanguage::German:
    case SystemLanguage::Russian:
    case SystemLanguage::French:
    case SystemLanguage::Italian:
    case SystemLanguage::Dutch:
    case SystemLanguage::Polish:
      return ',';
    default:
      return '.';
  }
}

// to_chars ignores the locale and writes the shortest text that reads back as the same float, so
// 2.5 gives "2.5" on every device. A failed conversion gives an empty string.
std::string NumberText(float value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

void AppStartActivityManager::Awake() {
  Instance = this;
  if (HudNavigationSystemControllerPrefab) HudNavigationSystemControllerPrefab->SetActive(true);
  auto& analyticsClient = analytics::AnalyticsClient::Get();
  // The id is handed over before Initialize, so the client already has it when it starts.
  analyticsClient.SetCustomUserId(device::Device::UniqueIdentifier());
  analyticsClient.Initialize();
}

void AppStartActivityManager::Start() {
  if (CreateManagers()) {
    engine::Log::Info("AppStartActivityManager Complete");
  } else {
    engine::Log::Error("AppStartActivityManager ERROR");
  }
  // Runs even when the chain broke, which is why the steps from here on test a manager for null
  // before using it.
  FirstRunApp();
}

// Creates the managers one after another. The && chain stops at the first prefab that cannot be
// made and leaves out those after it, so the order in the return statement is both the creation
// order and the order of dependence on earlier successes.
bool AppStartActivityManager::CreateManagers() {
  auto make = [this](const engine::Prefab& prefab) { return world().Instantiate(prefab) != nullptr; };
  // Each prefab of the list is made whatever the ones before it returned. Only the last result
  // decides whether the chain goes on, and an empty list counts as a failure.
  auto photon = [&] {
    bool last = false;
    for (const engine::Prefab& prefab : PhotonManagers) last = make(prefab);
    return last;
  };
  // The store card holder is a scene object beside the chain, named as one: without it the
  // chain goes on.
  auto store = [this] {
    if (engine::GameObject* made = world().Instantiate(PurchaserIAPStorePrefab)) made->name = "PurchaserIAPStore";
    return true;
  };
  return make(AppValueControllerPrefab) && make(LanguageManagerPrefab) && make(AchievementManagerPrefab) &&
         make(UILoadingCanvasPrefab) && make(SoundManagerPrefab) && make(AutoQualityManagerPrefab) &&
         make(AdsManagerPrefab) && store() && photon() && make(PlayfabManager) && make(LoginGameCenterManagerPrefab) &&
         make(GameAnalyticsManagerPrefab) && make(ParkLevelControllerPrefab) && make(ModeStoriesControllerPrefab) &&
         make(DailyRewardTimeManagerPrefab) && make(VehicleDatasetManagerPrefab) && make(FacebookManagerPrefab) &&
         make(RateUsManagerPrefab) && make(UIManagerPrefab);
}

void AppStartActivityManager::FirstRunApp() {
  StartCoroutine(AndroidPermissions());
  const StartKeys keys;

  if (FirstRunPending(keys.firstRun)) {
    using device::Device;
    // Either shortfall is enough: 1280 pixels with 4000 MB is low and stores quality 0, while 1920
    // with 3000 MB is not and stores 1.
    const bool lowDevice = Device::ScreenWidth() < 1920 || Device::SystemMemorySizeMB() < 3000;
    Device::SetQualityLevel(1);
    vehicle::VehicleControllerSettings::SetMobileController(vehicle::MobileControllerType::TouchScreen);
    // One commit: a start cut short leaves either no defaults or all of them, never a marker
    // without the balances.
    prefs::Batch defaults;
    // The marker's text must not be empty, because FirstRunPending reads an empty one as a first
    // run and would reset the balances at the next start.
    defaults.SetString(keys.firstRun, "active")
        .SetInt(keys.screenWidth, Device::ScreenWidth())
        .SetInt(keys.screenHeight, Device::ScreenHeight())
        .SetInt(keys.money, keys.startMoney)
        .SetInt(keys.gold, keys.startGold)
        .SetInt(keys.selectedIndex, 0)
        .SetString(keys.selectedName, std::string(engine::EnumName(static_cast<VehicleID>(0))))
        .SetInt(keys.driveControl, 1)
        .SetInt(keys.quality, lowDevice ? 0 : 1)
        .SetString(keys.sound, "1")
        .SetString(keys.music, "1")
        .SetInt(keys.mobileController, 0)
        .SetString(keys.accelerator, "1");
    // A failed commit is only logged. The marker is then missing as well, so the next start tries
    // the defaults again.
    if (const prefs::WriteStatus status = prefs::PlayerPrefs::Commit(defaults); status != prefs::WriteStatus::Ok) {
      engine::Log::Error("FirstRunApp -> AppStartActivityManager -> first-run defaults not stored: " +
                         std::string(prefs::WriteStatusName(status)));
    }
  }

  vehicle::VehicleControllerSettings::SetBehavior(0);
  vehicle::VehicleControllerSettings::SetMobileControllerEnabled(true);
  if (AppValueController* values = AppValueController::Instance.get()) {
    // Repair comes first, so the balances read below are the repaired ones.
    values->RepairStoredBalances();
    values->MONEY = AppValueController::StoredBalance(keys.money);
    values->GOLD = AppValueController::StoredBalance(keys.gold);
    values->ScreenWidth = prefs::PlayerPrefs::GetInt(keys.screenWidth);
    values->ScreenHeight = prefs::PlayerPrefs::GetInt(keys.screenHeight);
  }
  if (MinimapCanvas* minimap = MinimapCanvas::Live()) minimap->SetHUDNavigatioCanvas(false);
  if (AutoQualityDetect::Instance) AutoQualityDetect::Instance->QualityChange();
  StartCoroutine(LoadVehicles());
}

// Asks for the permissions one at a time. Each is requested once and then polled at the end of
// every frame, and the index moves on only after a grant, so a refused one keeps the routine
// waiting at its place.
engine::Routine AppStartActivityManager::AndroidPermissions() {
  permissions = {};
  permissionsAsked = {};
  size_t i = 0;
  while (i < kPermissionNames.size()) {
    permissions[i] = device::Device::HasUserAuthorizedPermission(kPermissionNames[i]);
    if (!permissions[i] && !permissionsAsked[i]) {
      device::Device::RequestUserPermission(kPermissionNames[i]);
      permissionsAsked[i] = true;
    }
    if (permissions[i]) ++i;
    co_await engine::EndOfFrame{};
  }
}

// Holds the loading screen until the vehicles are ready: the bar aims at half while the dataset is
// awaited and at full once the garage has loaded. The inner block sets how long the silence lasts,
// so anything that must be heard belongs after it.
engine::Routine AppStartActivityManager::LoadVehicles() {
  if (UILoading::Instance) UILoading::Instance->TargetSliderValue = 0.5f;
  {
    // Silence in memory only: the player's stored switch stays as it is, even when the game
    // is closed during the wait, and the silence ends with this block or with the routine.
    tempSound = prefs::PlayerPrefs::GetString(StartKeys().sound);
    const SoundMute silence = SoundManager::Mute();
    isStart = false;
    for (;;) {
      // The wait precedes the test, so loading takes at least 8 s, and the data is looked for only
      // every 8 s: a dataset that arrives at 9 s is noticed at 16 s. There is no upper limit.
      co_await engine::WaitForSeconds(8);
      if (VehicleDatasetManager::Instance && !VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData.empty()) {
        break;
      }
    }
    isStart = true;
    if (MenuGarage* garage = MenuGarage::Live()) {
      if (AutoQualityDetect::Instance && AutoQualityDetect::Instance->veryLowDeviceActive) {
        co_await garage->LowDeviceStartLoadVehicles();
      } else {
        co_await garage->StartLoadVehicles();
      }
    }
    if (UILoading::Instance) {
      UILoading::Instance->TargetSliderValue = 1;
      co_await UILoading::Instance->WaitLoading();
    }
    // Called inside the block, so the first screen is opened while the sound is still muted.
    UIStart();
  }
  if (SoundManager* sound = SoundManager::Instance.get(); sound && !sound->musicLists.empty()) {
    // The cast turns a negative index into a huge one, so a single comparison covers both ends:
    // with 3 tracks, -1 and 5 both fall back to track 0.
    const size_t index = static_cast<size_t>(sound->MusicIndex) < sound->musicLists.size()
                             ? static_cast<size_t>(sound->MusicIndex)
                             : 0;
    sound->PlayMusic(sound->musicLists[index]);
  }
}

// Chooses what the player sees first. A rebuilt store shows the update notice alone. Otherwise the
// privacy screen or the main menu opens, with at most one extra on top: the daily reward, or
// failing that the lucky wheel check.
void AppStartActivityManager::UIStart() {
  UIManager* ui = UIManager::Instance.get();
  // The check does more than answer, as it may rewrite the store, so it stays ahead of the reads
  // below and runs even without a UIManager.
  if (CheckOldPlayerForOBBFile()) {
    if (ui) ui->UIPopupCreatePrefabs(UIPrefabNames::UIPopupAppUpdateInfo);
    return;
  }
  const StartKeys keys;
  if (ui) {
    ui->UICreatePrefabs(prefs::PlayerPrefs::GetString(keys.privacy).empty() ? UIPrefabNames::PrivacyPolicy
                                                                             : UIPrefabNames::MainMenu);
  }
  if (DailyRewardGate::Live() && DailyRewardGate::Live()->IsDailyRewardActive()) {
    if (ui) ui->UIPopupCreatePrefabs(UIPrefabNames::DailyReward);
  } else if (AppValueFlags::Held() && AppValueFlags::Held()->LuckyWheelGiftOneTimeActive) {
    if (ui) StartCoroutine(ui->CheckLuckyWheelGiftOneTime());
  }
}

// Reads a stored version by the device's decimal sign and gives nullopt for anything that is not
// one whole number. On a comma device "1,5" and "1.5" both give 1.5, but "1.234,5" is refused
// because its point could be a thousands sign. On a point device "1,5" is refused by the character
// test.
std::optional<float> AppStartActivityManager::ParseAppVersion(std::string_view text) {
  std::string normal(text);
  const char separator = DeviceDecimalSeparator();
  if (separator != '.') {
    if (normal.find('.') != std::string::npos && normal.find(separator) != std::string::npos) return std::nullopt;
    for (char& c : normal) {
      if (c == separator) c = '.';
    }
  }
  // from_chars alone would take "inf" and "nan"; a version is digits with one optional point.
  for (char c : normal) {
    if (!(c == '-' || c == '.' || (c >= '0' && c <= '9'))) return std::nullopt;
  }
  float value = 0;
  const char* end = normal.data() + normal.size();
  const auto [ptr, ec] = std::from_chars(normal.data(), end, value, std::chars_format::fixed);
  // from_chars stops at the first character it cannot use, so "1.2.3" parses as 1.2 with text left
  // over; comparing ptr with the end refuses it.
  if (normal.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Rebuilds the store of a player whose saved version is 300 or lower, keeping only the listed
// keys. True means the rebuild was committed; a missing, unreadable or higher version and a failed
// commit all give false, and UIStart then opens the normal screens.
bool AppStartActivityManager::CheckOldPlayerForOBBFile() {
  const StartKeys keys;
  const auto type = StoredType(keys.appVersion);
  if (!type) return false;

  std::optional<float> version;
  std::string shown;
  switch (*type) {
    case prefs::ValueType::Int:
      version = static_cast<float>(prefs::PlayerPrefs::GetInt(keys.appVersion));
      break;
    case prefs::ValueType::Float:
      version = prefs::PlayerPrefs::GetFloat(keys.appVersion);
      // Only finite values may reach the comparison below: NaN compares false with everything and
      // would otherwise fall through to the rebuild.
      if (!std::isfinite(*version)) version.reset();
      break;
    case prefs::ValueType::String:
      shown = prefs::PlayerPrefs::GetString(keys.appVersion);
      version = ParseAppVersion(shown);
      break;
  }
  if (!version) {
    engine::Log::Warning("CheckOldPlayerForOBBFile -> AppStartActivityManager -> \"" + keys.appVersion + "\" " +
                         (shown.empty() ? std::string("is not a text number") : "\"" + shown + "\" is not a number") +
                         ", taken as a new version");
    return false;
  }
  // The bound is strict: 300.5 leaves here, while exactly 300 goes on to the rebuild.
  if (*version > 300) {
    engine::Log::Info("APPVERSION->" + NumberText(*version));
    engine::Log::Info("APPVERSION-> NEW OR UPDATED USER");
    return false;
  }

  // Every key goes and the kept ones come back in one commit, so an interruption keeps the
  // old store whole instead of losing the progress.
  prefs::Batch migration;
  // Queued ahead of the writes, so that it clears the old keys and not the ones put back after it.
  migration.DeleteAll();
  for (const KeptKey& kept : kKeptKeys) {
    const std::string key(kept.key);
    if (kept.number) {
      // HasKey and GetInt read the live store, which stays untouched until Commit, so the old
      // values are still there despite the queued deletion. A missing key comes back as 0, or as
      // empty text in the other branch.
      migration.SetInt(key, prefs::PlayerPrefs::HasKey(key) ? prefs::PlayerPrefs::GetInt(key) : 0);
    } else {
      migration.SetString(key, prefs::PlayerPrefs::HasKey(key) ? prefs::PlayerPrefs::GetString(key) : std::string());
    }
  }
  if (const prefs::WriteStatus status = prefs::PlayerPrefs::Commit(migration); status != prefs::WriteStatus::Ok) {
    engine::Log::Error("CheckOldPlayerForOBBFile -> AppStartActivityManager -> store left as it was: " +
                       std::string(prefs::WriteStatusName(status)));
    // The old version is still stored, so the next start tries the rebuild again.
    return false;
  }
  return true;
}
