#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

// The start-up of the menu scene. It creates the persistent managers in their fixed order,
// writes the first-run defaults, waits for the car collection and the garage, and opens the
// first screen. It belongs to the menu scene, so all of it runs again at every load of it.
class AppStartActivityManager : public engine::Component {
 public:
  static inline const std::array<std::string_view, 2> kPermissionNames = {
      "android.permission.READ_EXTERNAL_STORAGE", "android.permission.WRITE_EXTERNAL_STORAGE"};

  static engine::Ref<AppStartActivityManager> Instance;

  engine::Prefab AppValueControllerPrefab;
  engine::Prefab LanguageManagerPrefab;
  engine::Prefab UILoadingCanvasPrefab;
  engine::Prefab SoundManagerPrefab;
  engine::Prefab AutoQualityManagerPrefab;
  engine::Prefab AdsManagerPrefab;
  // The store card holder, made at every start-up right after the ad manager.
  engine::Prefab PurchaserIAPStorePrefab;
  std::vector<engine::Prefab> PhotonManagers;
  engine::Prefab PlayfabManager;
  engine::Prefab LoginGameCenterManagerPrefab;
  engine::Prefab GameAnalyticsManagerPrefab;
  engine::Prefab ParkLevelControllerPrefab;
  engine::Prefab ModeStoriesControllerPrefab;
  engine::Prefab DailyRewardTimeManagerPrefab;
  engine::Prefab VehicleDatasetManagerPrefab;
  engine::Prefab FacebookManagerPrefab;
  engine::Prefab RateUsManagerPrefab;
  engine::Prefab AchievementManagerPrefab;
  engine::Prefab UIManagerPrefab;
  engine::Ref<engine::GameObject> HudNavigationSystemControllerPrefab;

  // The permission routine's state, by position in kPermissionNames.
  std::array<bool, 2> permissions{};
  std::array<bool, 2> permissionsAsked{};

  // The loading routine's state: the sound switch at its start, and whether the collection
  // was found and the garage load began.
  std::string tempSound;
  bool isStart = false;

  void Awake() override;
  void Start() override;

  void FirstRunApp();
  engine::Routine AndroidPermissions();
  engine::Routine LoadVehicles();
  // Opens the first screen; the privacy consent's accept button calls it again.
  void UIStart();
  // Reduces the store of an old version to the keys that carry progress; true when it did.
  bool CheckOldPlayerForOBBFile();

  // The kept keys of the old-version clean-up, in order, and whether each holds a number.
  struct KeptKey {
    std::string_view key;
    bool number = false;
  };
  static const std::array<KeptKey, 28> kKeptKeys;

  // "AppVersionControl" as a number: the whole text, with "." or the device's decimal
  // separator; nothing for anything else (NaN, infinity and trailing junk included).
  static std::optional<float> ParseAppVersion(std::string_view text);

 private:
  // The manager chain; true when the last manager is live.
  bool CreateManagers();
};
