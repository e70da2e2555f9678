#include "services/AdsManager.h"

#include "frame/GameSettings.h"
#include "frame/PersistentManager.h"
#include "platform/engine/Log.h"

engine::Ref<AdsManager> AdsManager::Instance;

AdsManager::AdsManager()
    : AndroidAppId(GameSettings::Get("AdsAndroidAppId")),
      AndroidInterstitialZoneId(GameSettings::Get("AdsAndroidInterstitialZoneId")),
      AndroidRewardedZoneId(GameSettings::Get("AdsAndroidRewardedZoneId")),
      IosAppId(GameSettings::Get("AdsIosAppId")),
      IosInterstitialZoneId(GameSettings::Get("AdsIosInterstitialZoneId")),
      IosRewardedZoneId(GameSettings::Get("AdsIosRewardedZoneId")) {}

void AdsManager::Awake() { ClaimPersistentInstance(Instance, *this); }

void AdsManager::ShowAds() { engine::Log::Info("AdmostShowInterstitial -> NOT READY"); }

void AdsManager::ShowAdReward(std::string rewardedName) {
  whichRewardSelect = std::move(rewardedName);
  engine::Log::Info("AdmostRewardedAd -> NOT READY");
}

void AdsManager::OnVideoComplete() {
  if (whichRewardSelect.empty()) return;
  whichRewardSelect.clear();
}
