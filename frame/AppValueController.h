#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {
class AsyncOperation;
}

// The game's configuration holder: key and folder names, prices, scene indices, both held
// balances, the player record and the run-time flags other subsystems talk through. The first
// manager the start-up creates; lives for the whole run.
class AppValueController : public engine::Component {
 public:
  // The player record, stored under "PlayerData" locally and on the backend.
  struct PlayerData {
    std::string ID;
    std::string name;
    std::string DeviceID;
    bool LoginActive = false;
    std::string AvatarIndex;

    template <class V>
    void Fields(V& v) {
      v("ID", ID);
      v("name", name);
      v("DeviceID", DeviceID);
      v("LoginActive", LoginActive);
      v("AvatarIndex", AvatarIndex);
    }
    friend bool operator==(const PlayerData&, const PlayerData&) = default;
  };

  static engine::Ref<AppValueController> Instance;

  std::string LanguageSettingName = "Language";
  std::string FirstRunApp = "FIRSTRUNAPP";
  std::string ScreenWidthText = "ScreenWidth";
  std::string ScreenHeightText = "ScreenHeight";
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  // What a first run starts with; a device that never synced counts its changes from here.
  static constexpr int kFirstRunMONEY = 20000;
  static constexpr int kFirstRunGOLD = 0;
  std::string MONEYName = "MONEY";
  int MONEY = kFirstRunMONEY;
  std::string GOLDName = "GOLD";
  int GOLD = kFirstRunGOLD;
  int ModificationTuningPrice = 10000;
  float ModificationTuningMaxAngle = 10;
  int ModificationWrapPrice = 1000;
  std::string SelectedVehicleIndex = "SelectedVehicleIndex";
  std::string SelectedVehicleName = "SelectedVehicleName";
  std::string VehicleResourcesFolderName = "Vehicles";
  std::string VehicleModificationColorResourcesFolderName = "Coating";
  std::string VehicleModificationWheelResourcesFolderName = "ModificationWheels";
  std::string VehicleModificationSpoilerResourcesFolderName = "ModificationSpoilers";
  std::string VehicleModificationRoofResourcesFolderName = "ModificationRoofs";
  std::string AICarsResourcesFolderName = "AICars";
  std::string VehiclesPhotonResourcesFolderName = "VehiclesPhoton";
  std::string UIVehicleSpritesResourcesFolderName = "UIVehicleSprites";
  std::string UIWheelSpritesResourcesFolderName = "UIModificationWheelSprites";
  std::string UISpoilerSpritesResourcesFolderName = "UIModificationSpoilerSprites";
  std::string UIRoofSpritesResourcesFolderName = "UIModificationRoofSprites";
  std::string UINeonSpritesResourcesFolderName = "UIModificationNeonSprites";
  std::string UIDecalSpritesResourcesFolderName = "UIModificationDecalSprites";
  std::string RentDriveLocalName = "RentDriveActive_";
  std::string UIAchievementSpritesResourcesFolderName = "UIAchievement";
  std::string DecalSaveName = "Decal_";
  int DecalTextureSize = 1024;
  std::string DecalStatesSaveName = "DecalStates_";
  std::string DriveControlIndexText = "DriveControlIndex";
  int CarHaveCount = 0;
  std::string QualityIndexText = "QualityIndex";
  std::string SoundIndexText = "SoundIndex";
  std::string MusicIndexText = "MusicIndex";
  std::string ParkSystemDataText = "ParkSystemData";
  std::string GameModeCategoryIndexText = "GameModeCategoryIndex";
  std::string LevelIndexText = "LevelIndex";
  std::string VehicleDatasetText = "VehicleDataset";
  std::string PrivacyConfirmText = "PrivacyConfirm";
  // Links come from the settings file (see GameSettings) when the holder is built.
  std::string PrivacyLink;
  std::string UserAgreementLink;
  std::string LicenseAgreementLink;
  std::string StoreGooglePlay;
  std::string MobileController = "MobileController";
  std::string AcceleratorSensitivity = "AcceleratorSensitivity";
  int ADSRewardGameEndMultiple = 3;
  std::string PlayerAvatarResourcesFolderName = "PlayerProfile";
  // The avatar pictures under PlayerAvatarResourcesFolderName; the player record keeps an index.
  std::vector<std::string> ProfileAvatarsNameList = {"Avatar_01", "Avatar_02", "Avatar_03", "Avatar_04",
                                                     "Avatar_05", "Avatar_06", "Avatar_07", "Avatar_08",
                                                     "Avatar_09", "Avatar_10", "Avatar_11", "Avatar_12"};
  PlayerData playerData;
  std::string PlayerDataText = "PlayerData";
  int SceneMenuIndex = 0;
  int SceneCityIndex = 1;
  int SceneModeCityIndex = 5;
  bool LowMemoryWarning = false;
  std::string AppVersionControlText = "AppVersionControl";
  std::string PlayfabVehicleDatasetText = "VehicleDataset";
  std::string PlayfabParkSystemDatasetText = "ParkSystemDataset";
  std::string PlayfabParkSystemLevelIndexText = "ParkSystemLevelIndex";
  std::string PlayfabPlayerMoneyText = "PelkMoney";
  std::string PlayfabPlayerGoldText = "RozoZiru";
  std::string PlayfabPlayerDataText = "PlayerData";
  std::string PlayfabAchievementDatasetText = "AchievementDataset";
  std::string DiscordLink;
  std::string AchievementDatasetText = "AchievementDataset";
  bool ScreenHeightLimit = false;
  float ScreenHeightLimitDivideValue = 0;
  bool GamePlayPhotoModeActive = false;
  bool GAMEPAUSEACTIVE = false;
  bool DriftModeActive = false;
  bool ColorEditForDecalUI = false;
  engine::Color ColorEditForDecalUITemoColor = engine::Color::Clear();
  std::string LuckyWheelGiftOneTime = "LuckyWheelGiftOneTime";
  bool LuckyWheelGiftOneTimeActive = false;
  // Held beside the links; nothing reads them.
  std::string PackageIdentifier;
  std::string StoreAppStore;

  AppValueController();

  void Awake() override;
  void Start() override;

  // Loads the held record from the store; a text that does not parse keeps the held record.
  void PlayerDataGet();
  // A stored balance; one below 0 cannot be right and reads as 0 (logged).
  static int StoredBalance(const std::string& key);
  // Far beyond any player record.
  static constexpr size_t kMaxPlayerDataBytes = 64u << 10;
  // Reloads first when asked, stamps this device's id, stores and uploads the record.
  void PlayerDataSave(bool update);
  // The backend's copy after the login's download replaces the held record.
  void PlayfabGetPlayerData(std::string dataJSON);
  // One backend user-data entry, sent once the backend login has given a player id.
  void PlayfabSaveData(std::string KeyID, std::string data);
  // A balance from the backend's download: gold when Gold is set, else money. A text that is
  // not a decimal integer leaves both balances as they are.
  void PlayfabGetData(std::string dataJSON, bool Gold);
  // A downloaded balance: a decimal integer, one below 0 reading as 0; logged otherwise.
  static std::optional<int> ParseBalance(std::string_view text, std::string_view key);

  // Change a balance by a signed amount: a negative fee spends, anything else earns. A spend
  // the balance cannot cover is refused (false) and opens the insufficient-balance popup;
  // otherwise the balance is stored, the menu bars refreshed, the economy event sent and the
  // balance uploaded.
  bool GameMoneyEconomy(int fee);
  bool GameGoldEconomy(int fee);
  // Whether the stored balance covers the fee; when it does not, the popup opens unless
  // AutomaticQuery is set (display code asks without it).
  bool GameMoneyEconomyIsEnoughMoneyForBuy(int fee, bool AutomaticQuery);
  bool GameGoldEconomyIsEnoughGoldForBuy(int fee, bool AutomaticQuery);

  // Every single-player scene change: outro of the current screen, the loading screen, then
  // the load with the bar following it to one half. The routines belong to this holder, so
  // they outlive the scene they started in.
  // A call while a load runs (from the outro until the new scene is switched in) is ignored.
  void LoadScene(int sceneIndex);
  engine::Routine LoadPrepare(int sceneIndex);
  engine::Routine LoadAsynchronously(int sceneIndex);
  // A LoadScene runs: from its call until its scene is switched in.
  bool SceneLoadActive() const;

 private:
  bool sceneLoadStarted_ = false;
  std::shared_ptr<engine::AsyncOperation> sceneLoadOperation_;
};
