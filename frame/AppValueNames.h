#pragma once
#include <string>
#include <vector>

// The game's stored key names, resource folder names and backend keys, with the fixed prices
// and sizes and the links from the settings file: set when AppValueController is built, then
// only read.
struct AppValueNames {
  // The running game's holder; null before it wakes and after it goes.
  static const AppValueNames* Held();

  std::string LanguageSettingName = "Language";
  std::string FirstRunApp = "FIRSTRUNAPP";
  std::string ScreenWidthText = "ScreenWidth";
  std::string ScreenHeightText = "ScreenHeight";
  std::string MONEYName = "MONEY";
  std::string GOLDName = "GOLD";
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
  std::string PlayerDataText = "PlayerData";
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
  std::string LuckyWheelGiftOneTime = "LuckyWheelGiftOneTime";
  // Held beside the links; nothing reads them.
  std::string PackageIdentifier;
  std::string StoreAppStore;
};
