/*
 * Drives the ads manager through a local ad client and checks what a watched video pays. A request
 * by placement name is remembered in whichRewardSelect, the client reports how the video ended,
 * and the reward for the remembered name is applied on the following frame. The tests therefore
 * follow one order: make a video ready, ask for it, end it, run a frame, then read the money,
 * preferences or scene objects. They also cover requests with nothing ready, videos that end
 * without a reward, and answers that arrive after the city or the manager has been destroyed.
 */
#include <gtest/gtest.h>

#include "frame/UIPrivacyPolicy.h"

#include <memory>
#include <string>
#include <vector>

#include "frame/UIManager.h"
#include "frame/VehicleDatasetManager.h"
#include "garage/GarageManager.h"
#include "modes/CityManager.h"
#include "platform/ads/AdClient.h"
#include "platform/ads/LocalAdClient.h"
#include "platform/device/LocalDate.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/AdsManager.h"
#include "services/DailyRewardTimeManager.h"
#include "services/PurchaserIAPStore.h"
#include "services/UIDailyReward.h"
#include "services/UILuckyWheel.h"
#include "tests/support/GameFixture.h"

namespace {

using prefs::PlayerPrefs;
using testing_support::GameFixture;

// The menu scene with its managers started, an ad client the test drives, and the device's
// date fixed.
struct AdsManagerTest : ::testing::Test {
  GameFixture game;
  // The same object is shared with AdClient::Install, so what a test does to it here is what the
  // manager hears, and its counters record the manager's requests.
  std::shared_ptr<ads::LocalAdClient> client = std::make_shared<ads::LocalAdClient>();

  AdsManagerTest() {
    // Client and date go in before the menu loads, because the managers start during the load and
    // the ads manager starts the client it finds installed. The two frames let those starts finish
    // before a test looks.
    ads::AdClient::Install(client);
    device::SetLocalDate("2026-03-04");
    game.LoadMenu();
    game.RunFrames(2);
  }
  ~AdsManagerTest() override {
    // The installed client and the date live outside the fixture, so they are replaced here, while
    // game and client still exist, and do not carry over into the next test.
    ads::AdClient::Install(nullptr);
    device::SetLocalDate("");
  }

  // Dereferences the instance unchecked, so it may be used only while the manager exists; a test
  // that destroys the manager must not call it afterwards.
  AdsManager& Ads() { return *AdsManager::Instance; }
  int Money() { return PlayerPrefs::GetInt("MONEY"); }

  // The player asks for a video of that placement and watches it to the end.
  void Watch(const std::string& placement) {
    // Readiness has to come first: without it ShowAdReward only logs and asks for a load. The
    // closing frame is needed because the reward is not paid inside FinishVideo.
    client->MakeRewardedVideoReady();
    Ads().ShowAdReward(placement);
    client->FinishVideo();
    game.RunFrame();
  }

  // The parking city's attempt as its end screen sees it, with the player car frozen.
  CityManager& City(int totalReward = 0) {
    CityManager& city = game.world().CreateObject("CityManager").AddComponent<CityManager>();
    city.SetEnabled(false);  // the attempt's state alone, without a set-up that resets it
    city.TotalReward = totalReward;
    // Three crashes, an ended game and a kinematic car are the state a paid continue must undo, so
    // a test can tell a continue that ran from one that did not.
    city.CarCrashCount = 3;
    city.GameEndActive = true;
    engine::GameObject& car = game.world().CreateObject("PlayerCar");
    car.AddComponent<physics::Rigidbody>().isKinematic = true;
    city.currentVehicleData.VehiclePrefab = &car;
    return city;
  }
};

TEST_F(AdsManagerTest, StartsTheClientWithTheConfiguredIdsAndKeepsOneAdOfEachKindAsked) {
  ASSERT_TRUE(client->Started());
  const ads::AdConfiguration expected{{Ads().AndroidAppId, Ads().AndroidInterstitialZoneId, Ads().AndroidRewardedZoneId},
                                      {Ads().IosAppId, Ads().IosInterstitialZoneId, Ads().IosRewardedZoneId}};
  EXPECT_EQ(*client->Configuration(), expected);
  EXPECT_EQ(client->InterstitialLoadRequests(), 1);
  EXPECT_EQ(client->RewardedVideoLoadRequests(), 1);

  // Every dismissal or status change asks for the next one at once.
  client->MakeInterstitialReady();
  Ads().ShowAds();
  EXPECT_EQ(client->InterstitialsShown(), 1);
  client->DismissInterstitial();
  client->ChangeInterstitialStatus("Closed");
  client->ChangeVideoStatus("Expired");
  game.RunFrame();
  // Interstitials: one load at the start, one for the dismissal and one for the "Closed" status
  // make 3. Videos: one at the start and one for "Expired" make 2. Showing a ready ad adds none by
  // itself.
  EXPECT_EQ(client->InterstitialLoadRequests(), 3);
  EXPECT_EQ(client->RewardedVideoLoadRequests(), 2);
}

TEST_F(AdsManagerTest, WithNothingReadyARequestIsLoggedALoadAskedAndThePlacementRemembered) {
  Ads().ShowAdReward("rewardedStoreVideo");
  Ads().ShowAds();
  EXPECT_EQ(game.log().Count("AdmostRewardedAd -> NOT READY"), 1);
  EXPECT_EQ(game.log().Count("AdmostShowInterstitial -> NOT READY"), 1);
  // The load from the start plus the one asked because nothing was ready make 2 for each kind.
  EXPECT_EQ(client->RewardedVideoLoadRequests(), 2);
  EXPECT_EQ(client->InterstitialLoadRequests(), 2);
  EXPECT_EQ(client->RewardedVideosShown(), 0);
  EXPECT_EQ(Ads().whichRewardSelect, "rewardedStoreVideo");

  // A later request replaces the name; a ready video is shown without a line.
  client->MakeRewardedVideoReady();
  Ads().ShowAdReward("rewardedLuckyWheel");
  EXPECT_EQ(client->RewardedVideosShown(), 1);
  EXPECT_EQ(game.log().Count("AdmostRewardedAd -> NOT READY"), 1);
  EXPECT_EQ(Ads().whichRewardSelect, "rewardedLuckyWheel");
}

TEST_F(AdsManagerTest, TheTripleRewardIsPaidOnTheNextFrameAndThePendingNameCleared) {
  CityManager& city = City(500);
  const int before = Money();
  client->MakeRewardedVideoReady();
  Ads().ShowAdReward("rewardedThreeXVideo");
  client->FinishVideo();
  // The client's call returns with the money unchanged, which pins the payment to the frame after
  // it.
  EXPECT_EQ(Money(), before);  // never inside the client's call
  game.RunFrame();
  EXPECT_EQ(Money(), before + 1000);  // twice once more: three times in all
  EXPECT_TRUE(city.GameEndRewardedVideoWatch);
  EXPECT_TRUE(Ads().whichRewardSelect.empty());
  EXPECT_EQ(client->RewardedVideoLoadRequests(), 2);  // the dismissal asked for the next one
}

TEST_F(AdsManagerTest, ANameWithTwoPlacementsIsPaidByTheEarlierOneInTheFixedOrderOnly) {
  CityManager& city = City(100);
  const int before = Money();
  // The name holds two placements, and the one written second wins: 100 is paid twice over as 200,
  // while free mode stays locked. The order of the manager's checks decides, not the order within
  // the name.
  Watch("rewardedOpenModeFree+rewardedThreeXVideo");
  EXPECT_EQ(Money(), before + 200);
  EXPECT_EQ(PlayerPrefs::GetString("FreeModeActive"), "Locked");

  UILuckyWheel& wheel = game.world().CreateObject("LuckyWheel").AddComponent<UILuckyWheel>();
  // The wheel ignores a spin until it has started, so it gets a frame before the video is watched.
  game.RunFrame();
  Watch("rewardedGameEndContinue/rewardedLuckyWheel");
  EXPECT_EQ(wheel.SpinCount, 1);
  // The continue stands first in the name yet loses to the wheel: the crashes stay at 3 and the
  // game stays ended.
  EXPECT_EQ(city.CarCrashCount, 3);
  EXPECT_TRUE(city.GameEndActive);
}

TEST_F(AdsManagerTest, NothingIsPaidWithoutAPendingNameForAnAbandonedOrFailedVideoOrAnUnknownName) {
  City(100);
  const int before = Money();
  // A completion reported with no request before it has no name to match, so it must pay nothing.
  Ads().OnVideoComplete();
  EXPECT_EQ(Money(), before);

  client->MakeRewardedVideoReady();
  Ads().ShowAdReward("rewardedThreeXVideo");
  client->AbandonVideo();
  game.RunFrame();
  EXPECT_EQ(Money(), before);
  EXPECT_EQ(Ads().whichRewardSelect, "rewardedThreeXVideo");  // stays until the next request

  client->MakeRewardedVideoReady();
  Ads().ShowAdReward("rewardedThreeXVideo");
  client->FailVideo("network error");
  game.RunFrame();
  EXPECT_EQ(Money(), before);
  EXPECT_TRUE(game.log().Contains("AdmostRewardedAd -> OnVideoFail -> network error"));
  EXPECT_EQ(Ads().whichRewardSelect, "rewardedThreeXVideo");

  // An unknown name pays nothing but is still cleared, unlike the abandoned and failed videos
  // above: completing the video clears the name whether or not it matched a reward.
  Watch("rewardedSomethingElse");
  EXPECT_EQ(Money(), before);
  EXPECT_TRUE(Ads().whichRewardSelect.empty());
}

TEST_F(AdsManagerTest, AModeOpenedByVideoIsStampedWithTheClocksDateOrTheDevicesWhileTheClockIsEmpty) {
  ASSERT_TRUE(DailyRewardTimeManager::Instance);
  // With the clock empty, the stamp has to come from the device date that the fixture set,
  // 2026-03-04.
  DailyRewardTimeManager::Instance->DateTime.clear();
  Watch("rewardedOpenModeDrift");
  EXPECT_EQ(PlayerPrefs::GetString("DriftModeActive"), "Open");
  EXPECT_EQ(PlayerPrefs::GetString("DriftModeTimer"), "2026-03-04");
  EXPECT_EQ(PlayerPrefs::GetString("FreeModeActive"), "Locked");

  // The clock is now one day ahead of the device, so the stamp 2026-03-05 can only have come from
  // the clock.
  DailyRewardTimeManager::Instance->DateTime = "2026-03-05";
  Watch("rewardedOpenModeFree");
  EXPECT_EQ(PlayerPrefs::GetString("FreeModeActive"), "Open");
  EXPECT_EQ(PlayerPrefs::GetString("FreeModeTimer"), "2026-03-05");
  // The career's check on the new date locked the drift opened the day before.
  EXPECT_FALSE(PlayerPrefs::HasKey("DriftModeTimer"));
  EXPECT_EQ(PlayerPrefs::GetString("DriftModeActive"), "Locked");
}

TEST_F(AdsManagerTest, TheContinueResetsTheCrashesClosesThePopupsAndFreesTheCar) {
  CityManager& city = City();
  // An open popup gives the continue something to close; the child count of 1 proves it sits on
  // the layer that is checked at the end.
  ASSERT_NE(UIManager::Instance->PopupConfirmCreate(), nullptr);
  ASSERT_EQ(UIManager::Instance->UIPopupPrefabCreateTransform->transform().childCount(), 1);
  Watch("rewardedGameEndContinue");
  game.RunFrame();
  EXPECT_EQ(city.CarCrashCount, 0);
  EXPECT_FALSE(city.GameEndActive);
  EXPECT_FALSE(city.currentVehicleData.VehiclePrefab->GetComponent<physics::Rigidbody>()->isKinematic);
  EXPECT_EQ(UIManager::Instance->UIPopupPrefabCreateTransform->transform().childCount(), 0);
}

TEST_F(AdsManagerTest, ALateCompletionAfterTheCitySceneIsGoneFindsItGone) {
  City(500);
  // This popup is the witness for the last check: a continue that ran without its attempt would
  // have closed it.
  ASSERT_NE(UIManager::Instance->PopupConfirmCreate(), nullptr);
  const int before = Money();
  // The first pass destroys the city between the request and the completion. In the second pass it
  // is already gone when the video is asked for, so the destroy is skipped.
  for (const char* placement : {"rewardedThreeXVideo", "rewardedGameEndContinue"}) {
    client->MakeRewardedVideoReady();
    Ads().ShowAdReward(placement);
    // The parking city and its attempt are gone.
    if (CityManager* city = CityManager::Instance.get()) game.world().Destroy(&city->gameObject());
    game.RunFrame();
    ASSERT_FALSE(CityManager::Instance);
    client->FinishVideo();
    game.RunFrame();
    EXPECT_EQ(Money(), before) << placement;
    EXPECT_TRUE(Ads().whichRewardSelect.empty()) << placement;
  }
  // The persistent popup layer is not touched by a continue without its attempt.
  EXPECT_EQ(UIManager::Instance->UIPopupPrefabCreateTransform->transform().childCount(), 1);
}

TEST_F(AdsManagerTest, AnAnswerAfterTheManagerIsGoneIsDropped) {
  client->MakeRewardedVideoReady();
  Ads().ShowAdReward("rewardedThreeXVideo");
  game.world().Destroy(&Ads().gameObject());
  game.RunFrame();
  ASSERT_FALSE(AdsManager::Instance);
  // The client outlives the manager and still reports to it. Had the consent notice been heard,
  // its line would be in the log, so the missing line shows that the answers were dropped.
  client->FinishVideo();
  client->RequireConsent("GDPR");
  game.RunFrame();
  EXPECT_FALSE(game.log().Contains("privacyConsentRequired"));
}

TEST_F(AdsManagerTest, TheTestDriveMakesTheBrowsedCarTheTestCarAndLoadsTheParkingCity) {
  GarageManager& garage = *GarageManager::Instance;
  VehicleDatasetManager& dataset = *VehicleDatasetManager::Instance;
  // Index 1 is browsed below, so the dataset must hold at least two cars.
  ASSERT_GE(dataset.currentVehicleDataset.VehicleData.size(), 2u);
  garage.VehicleIndex = 1;
  Watch("rewardedTestVehicleDrive");
  EXPECT_TRUE(dataset.TestVehicleDriveActive);
  EXPECT_EQ(dataset.TestVehicleIndex, 1);
  EXPECT_EQ(dataset.TestVehicleName, engine::EnumName(dataset.currentVehicleDataset.VehicleData[1].vehicleID));
  EXPECT_FALSE(dataset.currentVehicleDataset.VehicleData[1].isBuy);  // ownership does not change
  // Loading the city takes more than the frame Watch runs, so the game runs on until scene 1 is
  // active or the limit passes.
  EXPECT_TRUE(game.RunUntil([] { return engine::SceneManager::GetActiveSceneBuildIndex() == 1; }, 20));
}

TEST_F(AdsManagerTest, TheUnlockAndTheRentalMakeTheBrowsedCarThePlayersAndStoreIt) {
  GarageManager& garage = *GarageManager::Instance;
  VehicleDatasetManager& dataset = *VehicleDatasetManager::Instance;
  // Cars 2 and 3 are browsed below and read from the garage's own list, which is filled some time
  // after the menu starts; the wait ends once it holds four.
  ASSERT_TRUE(game.RunUntil([&] { return garage.VehicleDataList.size() >= 4; }, 30));  // the start-up's garage load
  // A reference, not a copy, so the checks below see the records as the rewards change them.
  const auto& records = dataset.currentVehicleDataset.VehicleData;
  const int version = dataset.currentVehicleDataset.VehicleDatasetVersion;

  garage.VehicleIndex = 2;
  Watch("rewardedOpenVehicle");
  EXPECT_TRUE(records[2].isBuy);
  EXPECT_FALSE(records[2].RentDriveAdsActive);
  EXPECT_EQ(dataset.GetSelectedVehicleIndex(), 2);
  // One unlock raises the version by exactly one, and the garage's separate list must show the
  // purchase as well as the dataset.
  EXPECT_EQ(dataset.currentVehicleDataset.VehicleDatasetVersion, version + 1);
  EXPECT_TRUE(garage.VehicleDataList[2].vehicleData.isBuy);

  garage.VehicleIndex = 3;
  DailyRewardTimeManager::Instance->DateTime = "2026-03-04";
  Watch("rewardedRentDriveVehicle");
  // A rental also sets isBuy; RentDriveAdsActive and the stored day are what set it apart from the
  // unlock above.
  EXPECT_TRUE(records[3].isBuy);
  EXPECT_TRUE(records[3].RentDriveAdsActive);
  EXPECT_EQ(records[3].RentDriveAdsDayTime, "2026-03-04");
  EXPECT_EQ(PlayerPrefs::GetString("RentDriveActive_" + std::string(engine::EnumName(records[3].vehicleID))),
            "2026-03-04");
  EXPECT_EQ(dataset.GetSelectedVehicleIndex(), 3);
}

TEST_F(AdsManagerTest, TheStoreVideoPaysTheCardsGoldAndMoneyAndCountsTheVideo) {
  PurchaserIAPStore& store = game.world().CreateObject("PurchaserIAPStore").AddComponent<PurchaserIAPStore>();
  // The card allows 2 videos and pays 5 gold and 300 money for each. SocialActivated therefore
  // stays false after the first video and turns true after the second.
  store.socialAndRewardedVideo.push_back({SocialAndRewardedVideoList::RewardedVideo, false, "", 2, 5, 300});
  game.RunFrame();
  const int gold = PlayerPrefs::GetInt("GOLD");
  const int money = Money();
  Watch("rewardedStoreVideo");
  EXPECT_EQ(PlayerPrefs::GetInt("GOLD"), gold + 5);
  EXPECT_EQ(Money(), money + 300);
  EXPECT_EQ(PlayerPrefs::GetString("RewardedVideo"), "1");
  EXPECT_FALSE(store.socialAndRewardedVideo[0].SocialActivated);
  Watch("rewardedStoreVideo");
  EXPECT_EQ(PlayerPrefs::GetString("RewardedVideo"), "2");
  EXPECT_TRUE(store.socialAndRewardedVideo[0].SocialActivated);  // the day's limit is reached
}

TEST_F(AdsManagerTest, TheDailyExtraPaysTheClaimedSlotAgainOnlyWhileTheCalendarIsOpen) {
  const int before = Money();
  Watch("rewardedDailyRewardExtra");  // no calendar open: nothing, the name goes all the same
  EXPECT_EQ(Money(), before);
  EXPECT_TRUE(Ads().whichRewardSelect.empty());

  UIManager::Instance->UIPopupCreatePrefabs(UIPrefabNames::DailyReward);
  game.RunFor(0.5);
  UIDailyReward* calendar = game.world().FindObjectOfType<UIDailyReward>();
  ASSERT_NE(calendar, nullptr);
  ASSERT_GE(calendar->daySettings.size(), 2u);
  const UIDailyReward::Day& day = calendar->daySettings[1];
  // The check at the end reads only MONEY, so the chosen slot must pay neither a car nor gold.
  ASSERT_FALSE(day.RewardCarActive);
  ASSERT_FALSE(day.PriceGoldActive);
  // ADSEarnDay is an index from zero: 1 points at daySettings[1], the slot whose Price is
  // expected.
  calendar->ADSEarnDay = 1;  // the slot just claimed
  Watch("rewardedDailyRewardExtra");
  EXPECT_EQ(Money(), before + day.Price);
}

TEST_F(AdsManagerTest, TheLuckyWheelSpinsForFreeOnlyWhenItsPopupIsOpen) {
  Watch("rewardedLuckyWheel");  // no wheel: nothing to spin, the name goes all the same
  EXPECT_TRUE(Ads().whichRewardSelect.empty());
  UILuckyWheel& wheel = game.world().CreateObject("LuckyWheel").AddComponent<UILuckyWheel>();
  game.RunFrame();
  Watch("rewardedLuckyWheel");
  EXPECT_EQ(wheel.SpinCount, 1);
}

TEST_F(AdsManagerTest, TheClientsNoticesAreLoggedAndThePlayersIdReachesAdsAndAttribution) {
  client->MakeRewardedVideoReady("network-a");
  client->RequireConsent("GDPR");
  game.RunFrame();
  EXPECT_TRUE(game.log().Contains("AdmostRewardedAd -> OnVideoReady -> network-a"));
  EXPECT_TRUE(game.log().Contains("ADMOST - privacyConsentRequired : GDPR"));

  Ads().AdmostSetUserID("platform-player-7");
  EXPECT_EQ(client->UserId(), "platform-player-7");
  EXPECT_EQ(client->AttributionUserId(), "platform-player-7");
}

// Does not use the fixture above, because that one loads the menu in its constructor, and a stored
// consent has to be in the preferences before the load.
TEST(AdsConsentTest, TheAdClientHearsThePrivacyConsentStoredOrGiven) {
  for (const bool acceptedBefore : {true, false}) {
    GameFixture game;
    auto client = std::make_shared<ads::LocalAdClient>();
    ads::AdClient::Install(client);
    if (acceptedBefore) PlayerPrefs::SetString("PrivacyConfirm", "Accepted");
    game.LoadMenu();
    game.RunFrames(2);
    // Without a stored consent the client is told false, which differs from being told nothing: an
    // empty optional would fail here.
    EXPECT_EQ(client->UserConsent(), std::optional<bool>(acceptedBefore));
    if (!acceptedBefore) {
      UIPrivacyPolicy screen;
      screen.AcceptButton();
      EXPECT_EQ(client->UserConsent(), std::optional<bool>(true));
    }
    ads::AdClient::Install(nullptr);
  }
}

}  // namespace
