/*
 * Connects the game to the ad client: it loads interstitials and rewarded videos, shows them on
 * request and pays for a completed video. Start hands over ids, consent and callbacks before the
 * first loads. A rewarded request leaves its placement name in whichRewardSelect; the completion
 * callback later takes that name, matches it to a grant and pays it through RewardGrants.
 * Dismissals and status changes ask for the next ad, so that one can be waiting at the next show
 * request.
 */
#include "services/AdsManager.h"

#include <utility>

#include "frame/AppValueEconomy.h"
#include "frame/AppValueNames.h"
#include "frame/GameSettings.h"
#include "frame/RewardGrants.h"
#include "frame/UIManager.h"
#include "platform/ads/AdClient.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/PurchaserIAPStore.h"
#include "services/UIDailyReward.h"
#include "services/UILuckyWheel.h"
#include "services/UIStore.h"

engine::Ref<AdsManager> AdsManager::Instance;

AdsManager::AdsManager()
    : AndroidAppId(GameSettings::Get("AdsAndroidAppId")),
      AndroidInterstitialZoneId(GameSettings::Get("AdsAndroidInterstitialZoneId")),
      AndroidRewardedZoneId(GameSettings::Get("AdsAndroidRewardedZoneId")),
      IosAppId(GameSettings::Get("AdsIosAppId")),
      IosInterstitialZoneId(GameSettings::Get("AdsIosInterstitialZoneId")),
      IosRewardedZoneId(GameSettings::Get("AdsIosRewardedZoneId")) {}

void AdsManager::Awake() {
  // Only the copy that becomes Instance takes the interstitial role, so a duplicate from a later
  // scene load cannot redirect ShowAds calls to itself.
  if (ClaimPersistentInstance(Instance, *this)) InterstitialAds::Claim(*this);
}

void AdsManager::Start() {
  // A copy from a later menu load is on its way out and must not take the callbacks over.
  if (Instance.get() != this) return;
  ads::AdClient& client = ads::AdClient::Get();
  client.Start({{AndroidAppId, AndroidInterstitialZoneId, AndroidRewardedZoneId},
                {IosAppId, IosInterstitialZoneId, IosRewardedZoneId}});
  // A consent given in an earlier run holds; a new one comes from the privacy screen.
  const AppValueNames* values = AppValueNames::Held();
  const std::string consentKey = values ? values->PrivacyConfirmText : std::string("PrivacyConfirm");
  // Consent is passed on as true only for the exact text "Accepted"; any other stored text, an
  // empty one included, counts as not given.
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

  // The first loads come after SetCallbacks, so their answers already find the handlers above.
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
    // Nothing is shown for this request; the load only prepares an ad for a later one.
    client.LoadInterstitial();
  }
}

void AdsManager::ShowAdReward(std::string rewardedName) {
  // Remembered before the readiness test, so the name is set by the time a completion arrives. It
  // also stays when only a load was started, until the next request overwrites it or a completed
  // video consumes it.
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

// The next video is loaded on dismissal; payment does not depend on this callback, only on
// OnVideoComplete.
void AdsManager::OnVideoDismiss() { ads::AdClient::Get().LoadRewardedVideo(); }

void AdsManager::OnVideoStatusChange(std::string) { ads::AdClient::Get().LoadRewardedVideo(); }

void AdsManager::privacyConsentRequired(std::string consentType) {
  engine::Log::Info("ADMOST - privacyConsentRequired : " + consentType);
}

void AdsManager::OnVideoComplete() {
  // An empty name means no request is pending, for example on a second completion for the same
  // video, and nothing is paid.
  if (whichRewardSelect.empty()) return;
  // Each placement pays the grant of its name, registered by whoever owns what is paid.
  const RewardGrants::Placement order[] = {
      {rewardThreeXCoin, "ThreeXCoin"},
      {rewardedTestVehicleDrive, "TestVehicleDrive"},
      {rewardedLuckyWheel, "LuckyWheel"},
      {rewardedOpenModeDrift, "OpenModeDrift"},
      {rewardedOpenModeFree, "OpenModeFree"},
      {rewardedOpenVehicle, "OpenVehicle"},
      {rewardedStoreVideo, "StoreVideo"},
      {rewardedModificationColor, "ModificationColor"},
      {rewardedRentDriveVehicle, "RentDriveVehicle"},
      {rewardedGameEndContinue, "GameEndContinue"},
      {rewardedDailyRewardExtra, "DailyRewardExtra"},
  };
  // Taken before the grant: a grant may ask for the next video, which remembers its own name.
  const std::string selected = std::exchange(whichRewardSelect, std::string());
  // A name without a matching placement pays nothing, and the request is already forgotten by
  // then. For example, "rewardedLuckyWheel" gives the grant "LuckyWheel", which starts the wheel's
  // spin below.
  if (const std::optional<std::string_view> grant = RewardGrants::GrantFor(selected, order)) RewardGrants::Pay(*grant);
}

// Each grant looks up its screen or store when it is paid, not when it is registered, so
// registration can run before those objects exist and holds no pointer to one from an unloaded
// scene.
void AdsManager::RegisterRewardGrants() {
  RewardGrants::Register("LuckyWheel", [] {
    if (UILuckyWheel* wheel = engine::FindObjectOfType<UILuckyWheel>()) wheel->SpinStart(true);
  });
  RewardGrants::Register("StoreVideo", [] {
    PurchaserIAPStore* store = PurchaserIAPStore::Instance.get();
    if (store == nullptr) return;
    const PurchaserIAPStore::SocialAndRewardedVideo* card =
        store->GetSocialAndRewardedVideo(SocialAndRewardedVideoList::RewardedVideo);
    if (card == nullptr) return;
    const int gold = card->RewardGold;
    const int money = card->RewardMoney;
    if (AppValueEconomy* values = AppValueEconomy::Held()) {
      values->GameGoldEconomy(gold);
      values->GameMoneyEconomy(money);
    }
    // The watched video is counted even when no economy is held, as only the payment depends on
    // that. The count is raised before the two refreshes below so that they run with the new
    // value.
    PurchaserIAPStore::SetRewardedVideoCount(PurchaserIAPStore::RewardedVideoCount() + 1);
    store->CheckSocialActivated();
    if (UIStore* screen = engine::FindObjectOfType<UIStore>()) screen->UICheck();
  });
  RewardGrants::Register("DailyRewardExtra", [] {
    if (UIDailyReward* popup = engine::FindObjectOfType<UIDailyReward>()) popup->AdsWatchADSReward();
  });
}
