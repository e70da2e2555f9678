#pragma once
#include <string>

#include "frame/InterstitialAds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// The ad mediation entry: keeps one interstitial and one rewarded video loaded, shows them on
// request and pays the reward of a rewarded video watched to its end, by the placement name
// the request remembered.
class AdsManager : public engine::Component, public InterstitialAds {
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
  // The placement of the last rewarded request; cleared once a completed video was handled.
  std::string whichRewardSelect;

  // The ad client's ids, from the settings file.
  std::string AndroidAppId, AndroidInterstitialZoneId, AndroidRewardedZoneId;
  std::string IosAppId, IosInterstitialZoneId, IosRewardedZoneId;

  AdsManager();

  void Awake() override;
  // Configures and starts the client, registers the callbacks and asks for one ad of each kind.
  void Start() override;

  // An interstitial when one is ready, else a load.
  void ShowAds() override;
  void AdmostShowInterstitial();
  // Remembers the placement, then a rewarded video when one is ready, else a load.
  void ShowAdReward(std::string rewardedName);
  void AdmostRewardedAd();
  // The platform's player id, for the ad client and for attribution.
  void AdmostSetUserID(std::string userID);

  // The client's callbacks, delivered on the main thread.
  void OnInterstitialDismiss();
  void OnInterstitialStatusChange(std::string status);
  void OnVideoReady(std::string network);
  void OnVideoFail(std::string error);
  // A rewarded video was watched to the end: pays the grant of the first placement, in a
  // fixed order, that the remembered name contains, then forgets the name.
  void OnVideoComplete();
  void OnVideoDismiss();
  void OnVideoStatusChange(std::string status);
  void privacyConsentRequired(std::string consentType);

  // The grants of what this folder pays: the wheel's free spin, the store's video card and the
  // daily reward's extra.
  static void RegisterRewardGrants();
};
