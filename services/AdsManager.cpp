#include "services/AdsManager.h"

#include <utility>

#include "driving/UIGameEnd.h"
#include "frame/AppValueController.h"
#include "frame/GameSettings.h"
#include "frame/PersistentManager.h"
#include "frame/UIManager.h"
#include "garage/GarageManager.h"
#include "garage/UICarShop.h"
#include "garage/UICarShopV2.h"
#include "garage/UIModificationColor.h"
#include "garage/VehicleOwnership.h"
#include "modes/CityManager.h"
#include "modes/ParkLevelController.h"
#include "modes/UISelectMode.h"
#include "platform/ads/AdClient.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/DayStamp.h"
#include "services/PurchaserIAPStore.h"
#include "services/UIDailyReward.h"
#include "services/UIStore.h"
#include "services/UILuckyWheel.h"

engine::Ref<AdsManager> AdsManager::Instance;

AdsManager::AdsManager()
    : AndroidAppId(GameSettings::Get("AdsAndroidAppId")),
      AndroidInterstitialZoneId(GameSettings::Get("AdsAndroidInterstitialZoneId")),
      AndroidRewardedZoneId(GameSettings::Get("AdsAndroidRewardedZoneId")),
      IosAppId(GameSettings::Get("AdsIosAppId")),
      IosInterstitialZoneId(GameSettings::Get("AdsIosInterstitialZoneId")),
      IosRewardedZoneId(GameSettings::Get("AdsIosRewardedZoneId")) {}

void AdsManager::Awake() { ClaimPersistentInstance(Instance, *this); }

void AdsManager::Start() {
  // A copy from a later menu load is on its way out and must not take the callbacks over.
  if (Instance.get() != this) return;
  ads::AdClient& client = ads::AdClient::Get();
  client.Start({{AndroidAppId, AndroidInterstitialZoneId, AndroidRewardedZoneId},
                {IosAppId, IosInterstitialZoneId, IosRewardedZoneId}});
  // A consent given in an earlier run holds; a new one comes from the privacy screen.
  const AppValueController* values = AppValueController::Instance.get();
  const std::string consentKey = values ? values->PrivacyConfirmText : std::string("PrivacyConfirm");
  client.SetUserConsent(prefs::PlayerPrefs::GetString(consentKey) == "Accepted");

  // Each answer finds this manager through a weak handle: one that arrives after it is gone
  // is dropped.
  const engine::Ref<AdsManager> self(this);
  ads::AdCallbacks callbacks;
  callbacks.interstitialDismiss = [self] {
    if (AdsManager* m = self.get()) m->OnInterstitialDismiss();
  };
  callbacks.interstitialStatusChange = [self](std::string status) {
    if (AdsManager* m = self.get()) m->OnInterstitialStatusChange(std::move(status));
  };
  callbacks.videoReady = [self](std::string network) {
    if (AdsManager* m = self.get()) m->OnVideoReady(std::move(network));
  };
  callbacks.videoFail = [self](std::string error) {
    if (AdsManager* m = self.get()) m->OnVideoFail(std::move(error));
  };
  callbacks.videoComplete = [self] {
    if (AdsManager* m = self.get()) m->OnVideoComplete();
  };
  callbacks.videoDismiss = [self] {
    if (AdsManager* m = self.get()) m->OnVideoDismiss();
  };
  callbacks.videoStatusChange = [self](std::string status) {
    if (AdsManager* m = self.get()) m->OnVideoStatusChange(std::move(status));
  };
  callbacks.privacyConsentRequired = [self](std::string consentType) {
    if (AdsManager* m = self.get()) m->privacyConsentRequired(std::move(consentType));
  };
  client.SetCallbacks(std::move(callbacks));

  client.LoadInterstitial();
  client.LoadRewardedVideo();
}

void AdsManager::ShowAds() { AdmostShowInterstitial(); }

void AdsManager::AdmostShowInterstitial() {
  ads::AdClient& client = ads::AdClient::Get();
  if (client.IsInterstitialReady()) {
    client.ShowInterstitial();
  } else {
    engine::Log::Info("AdmostShowInterstitial -> NOT READY");
    client.LoadInterstitial();
  }
}

void AdsManager::ShowAdReward(std::string rewardedName) {
  whichRewardSelect = std::move(rewardedName);
  AdmostRewardedAd();
}

void AdsManager::AdmostRewardedAd() {
  ads::AdClient& client = ads::AdClient::Get();
  if (client.IsRewardedVideoReady()) {
    client.ShowRewardedVideo();
  } else {
    engine::Log::Info("AdmostRewardedAd -> NOT READY");
    client.LoadRewardedVideo();
  }
}

void AdsManager::AdmostSetUserID(std::string userID) {
  ads::AdClient& client = ads::AdClient::Get();
  client.SetUserId(userID);
  client.SetAttributionUserId(userID);
}

void AdsManager::OnInterstitialDismiss() { ads::AdClient::Get().LoadInterstitial(); }

void AdsManager::OnInterstitialStatusChange(std::string) { ads::AdClient::Get().LoadInterstitial(); }

void AdsManager::OnVideoReady(std::string network) {
  engine::Log::Info("AdmostRewardedAd -> OnVideoReady -> " + network);
}

void AdsManager::OnVideoFail(std::string error) { engine::Log::Info("AdmostRewardedAd -> OnVideoFail -> " + error); }

void AdsManager::OnVideoDismiss() { ads::AdClient::Get().LoadRewardedVideo(); }

void AdsManager::OnVideoStatusChange(std::string) { ads::AdClient::Get().LoadRewardedVideo(); }

void AdsManager::privacyConsentRequired(std::string consentType) {
  engine::Log::Info("ADMOST - privacyConsentRequired : " + consentType);
}

void AdsManager::OnVideoComplete() {
  if (whichRewardSelect.empty()) return;
  using Grant = void (AdsManager::*)();
  const std::pair<const std::string*, Grant> order[] = {
      {&rewardThreeXCoin, &AdsManager::GrantThreeXCoin},
      {&rewardedTestVehicleDrive, &AdsManager::GrantTestVehicleDrive},
      {&rewardedLuckyWheel, &AdsManager::GrantLuckyWheel},
      {&rewardedOpenModeDrift, &AdsManager::GrantOpenModeDrift},
      {&rewardedOpenModeFree, &AdsManager::GrantOpenModeFree},
      {&rewardedOpenVehicle, &AdsManager::GrantOpenVehicle},
      {&rewardedStoreVideo, &AdsManager::GrantStoreVideo},
      {&rewardedModificationColor, &AdsManager::GrantModificationColor},
      {&rewardedRentDriveVehicle, &AdsManager::GrantRentDriveVehicle},
      {&rewardedGameEndContinue, &AdsManager::GrantGameEndContinue},
      {&rewardedDailyRewardExtra, &AdsManager::GrantDailyRewardExtra},
  };
  // Taken before the grant: a grant may ask for the next video, which remembers its own name.
  const std::string selected = std::exchange(whichRewardSelect, std::string());
  for (const auto& [placement, grant] : order) {
    // An empty placement text would be contained in every name.
    if (placement->empty() || selected.find(*placement) == std::string::npos) continue;
    (this->*grant)();
    break;
  }
}

void AdsManager::GrantThreeXCoin() {
  CityManager* city = CityManager::Instance.get();
  if (city == nullptr) return;  // the end screen's scene is gone
  city->GameEndRewardedVideoWatch = true;
  if (AppValueController* values = AppValueController::Instance.get()) {
    values->GameMoneyEconomy(city->TotalReward * (values->ADSRewardGameEndMultiple - 1));
  }
  if (UIGameEnd* screen = world().FindObjectOfType<UIGameEnd>()) screen->UIUpdate();
}

void AdsManager::GrantTestVehicleDrive() {
  // Without the garage there is no browsed car to drive: loading the city would start a
  // career level instead.
  GarageManager* garage = GarageManager::Instance.get();
  if (garage == nullptr || !VehicleOwnership::SetSelectRewardVideoVehicle(*garage)) return;
  if (AppValueController* values = AppValueController::Instance.get()) values->LoadScene(values->SceneCityIndex);
}

void AdsManager::GrantLuckyWheel() {
  if (UILuckyWheel* wheel = world().FindObjectOfType<UILuckyWheel>()) wheel->SpinStart(true);
}

void AdsManager::GrantOpenModeDrift() { GrantOpenMode(true); }

void AdsManager::GrantOpenModeFree() { GrantOpenMode(false); }

void AdsManager::GrantOpenMode(bool drift) {
  ParkLevelController* career = ParkLevelController::Instance.get();
  if (career == nullptr) return;
  const std::string& timerKey = drift ? career->DriftModeTimerText : career->FreeModeTimerText;
  const std::string& activeKey = drift ? career->DriftModeActiveText : career->FreeModeActiveText;
  prefs::PlayerPrefs::SetString(timerKey, TodayDayStamp());
  prefs::PlayerPrefs::SetString(activeKey, engine::EnumName(ParkLevelController::ModeActive::Open));
  career->GetParkSystem();
  if (UISelectMode* screen = world().FindObjectOfType<UISelectMode>()) screen->UIUpdate();
}

void AdsManager::GrantOpenVehicle() {
  GarageManager* garage = GarageManager::Instance.get();
  if (garage == nullptr || !VehicleOwnership::BuyVehicle(*garage)) return;
  if (UICarShopV2* shop = world().FindObjectOfType<UICarShopV2>()) {
    shop->UIUpdateFromVehicleBuy();
    shop->UpdateVehicleInfo();
  }
  if (UICarShop* shop = world().FindObjectOfType<UICarShop>()) {
    shop->UIUpdateFromVehicleBuy();
    shop->UpdateVehicleInfo();
  }
}

void AdsManager::GrantStoreVideo() {
  PurchaserIAPStore* store = PurchaserIAPStore::Instance.get();
  if (store == nullptr) return;
  const PurchaserIAPStore::SocialAndRewardedVideo* card =
      store->GetSocialAndRewardedVideo(SocialAndRewardedVideoList::RewardedVideo);
  if (card == nullptr) return;
  const int gold = card->RewardGold;
  const int money = card->RewardMoney;
  if (AppValueController* values = AppValueController::Instance.get()) {
    values->GameGoldEconomy(gold);
    values->GameMoneyEconomy(money);
  }
  PurchaserIAPStore::SetRewardedVideoCount(PurchaserIAPStore::RewardedVideoCount() + 1);
  store->CheckSocialActivated();
  if (UIStore* screen = world().FindObjectOfType<UIStore>()) screen->UICheck();
}

void AdsManager::GrantModificationColor() {
  if (UIModificationColor* palette = world().FindObjectOfType<UIModificationColor>()) {
    palette->SaveAndUIUpdateColorForVehicle();
  }
}

void AdsManager::GrantRentDriveVehicle() {
  if (GarageManager* garage = GarageManager::Instance.get()) {
    VehicleOwnership::SetSelectRewardVideoRentVehicleIndex(*garage, true);
  }
}

void AdsManager::GrantGameEndContinue() {
  // The continue belongs to the attempt: once the city is gone there is nothing to continue,
  // and closing the popups would close whatever the menu shows now.
  CityManager* city = CityManager::Instance.get();
  if (city == nullptr) return;
  city->CarCrashCount = 0;
  if (UIManager* ui = UIManager::Instance.get()) ui->UIPopupDestroyPrefabTransform();
  if (engine::GameObject* car = city->currentVehicleData.VehiclePrefab.get()) {
    if (auto* body = car->GetComponent<physics::Rigidbody>()) body->isKinematic = false;
  }
  city->GameEndActive = false;
}

void AdsManager::GrantDailyRewardExtra() {
  if (UIDailyReward* popup = world().FindObjectOfType<UIDailyReward>()) popup->AdsWatchADSReward();
}
