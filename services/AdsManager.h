#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// The ad mediation entry. Until the ad client is there no ad is ever ready: requests are
// logged and the rewarded placement is remembered, as with a client that has nothing loaded.
class AdsManager : public engine::Component {
 public:
  static engine::Ref<AdsManager> Instance;

  std::string rewardThreeXCoin = "rewardedThreeXVideo";
  std::string rewardedTestVehicleDrive = "rewardedTestVehicleDrive";
  std::string rewardedLuckyWheel = "rewardedLuckyWheel";
  std::string rewardedOpenModeDrift = "rewardedOpenModeDrift";
  std::string rewardedOpenModeFree = "rewardedOpenModeFree";
  std::string rewardedOpenVehicle = "rewardedOpenVehicle";
  std::string rewardedStoreVideo = "rewardedStoreVideo";
  std::string rewardedModificationColor = "rewardedModificationColor";
  std::string rewardedRentDriveVehicle = "rewardedRentDriveVehicle";
  std::string rewardedGameEndContinue = "rewardedGameEndContinue";
  std::string rewardedDailyRewardExtra = "rewardedDailyRewardExtra";
  std::string whichRewardSelect;

  // The ad client's ids, from the settings file.
  std::string AndroidAppId, AndroidInterstitialZoneId, AndroidRewardedZoneId;
  std::string IosAppId, IosInterstitialZoneId, IosRewardedZoneId;

  AdsManager();

  void Awake() override;

  void ShowAds();
  void ShowAdReward(std::string rewardedName);
  // A rewarded video was watched to the end; the grants come with their screens.
  void OnVideoComplete();
};
