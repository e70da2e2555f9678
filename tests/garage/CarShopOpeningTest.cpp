/*
 * Opens both generations of the car shop and checks what opening, leaving and buying do to the
 * browsed car, the card list, the engine, the lights and the music. The tests write straight into
 * the live vehicle records, garage fields and balances, run game time until the screen shows, and
 * then press buttons by name. The managers are reached through singletons, so the helpers work
 * only while the fixture's game is up. Records that opening depends on have to be changed before
 * the shop is opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/CarShopTemplates.h"
#include "frame/AppValueEconomy.h"
#include "frame/SoundManager.h"
#include "frame/UIManager.h"
#include "frame/UIPopupConfirm.h"
#include "frame/VehicleDatasetManager.h"
#include "garage/GarageManager.h"
#include "garage/UICarShop.h"
#include "garage/UICarShopV2.h"
#include "garage/UICarShopVehiclePrefab.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/frame/MainMenuFixture.h"

namespace {

using prefs::PlayerPrefs;

class CarShopOpeningTest : public testing_support::MainMenuFixture {
 protected:
  // A reference into the live dataset: a write through it changes what the shop reads.
  static std::vector<VehicleData>& Records() { return VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData; }
  static GarageManager& Garage() { return *GarageManager::Instance; }

  // Takes the first screen whose component is active and enabled, so one that is present but
  // switched off is passed over; null when none fits.
  template <class Screen>
  static Screen* Find() {
    for (engine::GameObject* screen : Screens()) {
      if (auto* s = screen->GetComponent<Screen>(); s && s->isActiveAndEnabled()) return s;
    }
    return nullptr;
  }
  UICarShopV2* OpenShop() {
    UIManager::Instance->UICreatePrefabs(UIPrefabNames::CarShop);
    game.RunFor(1);
    return Find<UICarShopV2>();
  }
  // The first-generation shop put on the screen layer directly: no screen id leads to it.
  UICarShop* OpenFirstShop() {
    // Clears the current screen first, so that the shop is not put on top of it.
    UIManager::Instance->UIDestroyPrefabTransform();
    engine::Prefab design = game.world().resources().LoadTemplate(content::FirstGenerationCarShopPath);
    engine::Instantiate(design, &UIManager::Instance->UIPrefabCreateTransform->transform());
    game.RunFor(1);
    return Find<UICarShop>();
  }
  // The shown car gets a controller, as a real model carries one.
  static vehicle::VehicleController& ShownController() {
    engine::GameObject* model = Garage().VehicleDataList[static_cast<size_t>(Garage().VehicleIndex)].VehiclePrefab.get();
    EXPECT_NE(model, nullptr);
    // An existing controller is reused, so repeated calls return the same one and the model never
    // gets a second from here.
    if (auto* c = model->GetComponent<vehicle::VehicleController>()) return *c;
    return model->AddComponent<vehicle::VehicleController>();
  }
  static float MusicVolume() { return SoundManager::Instance->MusicSource->volume; }
  static const SoundManager::MusicList& Track() {
    return SoundManager::Instance->musicLists[static_cast<size_t>(SoundManager::Instance->MusicIndex)];
  }
};

TEST_F(CarShopOpeningTest, OnlyTheFreeCameraScreenKeepsTheBrowsedCar) {
  ASSERT_GT(Records().size(), 4u);
  // The selected car (1) and the browsed car (3) differ, so the index after opening tells which
  // one won. The flag works once: the opening that finds it set keeps 3 and clears it, and the
  // next opening goes back to 1.
  VehicleDatasetManager::Instance->SetSelectedVehicleIndex(1);
  Garage().VehicleIndex = 3;
  Garage().CameraFreeUIActive = true;
  ASSERT_NE(OpenShop(), nullptr);
  EXPECT_EQ(Garage().VehicleIndex, 3);
  EXPECT_FALSE(Garage().CameraFreeUIActive);

  UIManager::Instance->UICreatePrefabs(UIPrefabNames::MainMenu);
  game.RunFor(1);
  Garage().VehicleIndex = 3;
  ASSERT_NE(OpenShop(), nullptr);
  EXPECT_EQ(Garage().VehicleIndex, 1);
}

TEST_F(CarShopOpeningTest, OwnedOnlyModeListsOnlyTheCarsOwnedWhenTheShopOpened) {
  // Cars 0, 3, 6 and so on are owned. Every record still gets a card, and those not owned are
  // switched off, so card and record indexes stay equal.
  for (size_t i = 0; i < Records().size(); ++i) Records()[i].isBuy = i % 3 == 0;
  Garage().ShowOnlyMyOwnVehicles = true;
  UICarShopV2* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  const auto& cards = shop->VehicleListsParent->transform().Children();
  ASSERT_EQ(cards.size(), Records().size());
  for (size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(cards[i]->gameObject().activeSelf(), i % 3 == 0) << i;

  // Owned during this opening: listed only after the shop opens again.
  Records()[1].isBuy = true;
  shop->UICreateVehicleLists(VehicleCategory::HATCHBACK, true);
  EXPECT_FALSE(cards[1]->gameObject().activeSelf());
}

TEST_F(CarShopOpeningTest, EngineStartLowersTheMusicAndLightsUpHalfASecondLater) {
  UICarShopV2* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(SoundManager::Instance->MusicSource);
  vehicle::VehicleController& car = ShownController();
  // Counted once the shop is open, so that the comparison below sees just the events of the press.
  const size_t events = EventCount();

  ASSERT_TRUE(Press("EngineStartStopButton"));
  EXPECT_TRUE(car.engineRunning);
  EXPECT_TRUE(car.canControl);
  EXPECT_FLOAT_EQ(MusicVolume(), Track().musicLowVolumeInMenu);
  EXPECT_FALSE(car.lowBeamHeadlightsOn);
  // 0.6 seconds carries the game past the half-second delay; the check before it, with no time
  // run, shows that the lamps do not come on with the engine.
  game.RunFor(0.6);
  EXPECT_TRUE(car.lowBeamHeadlightsOn);
  EXPECT_TRUE(car.highBeamHeadlightsOn);
  const std::string name(engine::EnumName(Records()[static_cast<size_t>(Garage().VehicleIndex)].vehicleID));
  EXPECT_EQ(EventsSince(events), std::vector<std::string>{"Counter_Button_EngineStart_Vehicles:" + name});

  // Leaving the shop stops the engine and puts the lights out at once.
  UIManager::Instance->UICreatePrefabs(UIPrefabNames::MainMenu);
  game.RunFor(1);
  EXPECT_FALSE(car.engineRunning);
  EXPECT_FALSE(car.canControl);
  EXPECT_FALSE(car.lowBeamHeadlightsOn);
  EXPECT_FLOAT_EQ(MusicVolume(), Track().musicVolume);
}

TEST_F(CarShopOpeningTest, FirstShopShowsTheGoldMarkRefusesShortBalancesAndBuysOnConfirmation) {
  UICarShop* shop = OpenFirstShop();
  ASSERT_NE(shop, nullptr);
  int car = -1;
  for (size_t i = 0; i < Records().size() && car < 0; ++i) {
    if (!Records()[i].isBuy && !Records()[i].OnlyRewardAds) car = static_cast<int>(i);
  }
  ASSERT_GE(car, 0);
  VehicleData& r = Records()[static_cast<size_t>(car)];
  r.BuyWithGold = true;
  r.VehiclePrice = 1200;
  // The balance is held both in the economy values and in the saved preferences. Both are set, so
  // they agree whichever is read.
  AppValueEconomy::Held()->GOLD = 1199;
  PlayerPrefs::SetInt("GOLD", 1199);
  Garage().VehicleIndex = car;
  shop->UpdateVehicleInfo();
  EXPECT_EQ(shop->BuyButtonGreenBG->color, shop->GUISkinOrange);
  EXPECT_TRUE(shop->GoldBG->activeSelf());
  EXPECT_FALSE(shop->MoneyBG->activeSelf());
  EXPECT_EQ(shop->CarPriceText->text, "1,200");
  EXPECT_TRUE(shop->PriceInfo->activeSelf());

  ASSERT_TRUE(Press("BuyButton"));
  game.RunFor(1);
  ASSERT_EQ(Popups().size(), 1u);
  // One gold short of 1200, the press still opens a popup, but one without the confirm component,
  // so there is no purchase to accept.
  EXPECT_EQ(Popups()[0]->GetComponent<UIPopupConfirm>(), nullptr);
  UIManager::Instance->UIPopupDestroyPrefabTransform();
  game.RunFrame();

  // A balance of exactly the price is enough. The refresh that follows is needed for the button to
  // take its new colour.
  AppValueEconomy::Held()->GOLD = 1200;
  PlayerPrefs::SetInt("GOLD", 1200);
  shop->UpdateVehicleInfo();
  EXPECT_EQ(shop->BuyButtonGreenBG->color, shop->GUISkinGreen);
  ASSERT_TRUE(Press("BuyButton"));
  game.RunFrame();
  ASSERT_TRUE(Press("AcceptButton"));
  game.RunFor(1);
  EXPECT_TRUE(Records()[static_cast<size_t>(car)].isBuy);
  EXPECT_TRUE(shop->PlayButton->activeSelf());
  EXPECT_TRUE(shop->CustomizeButton->activeSelf());
  EXPECT_TRUE(shop->EngineStartStopButton->activeSelf());
  EXPECT_FALSE(shop->BuyButton->activeSelf());
  EXPECT_FALSE(shop->PriceInfo->activeSelf());
}

}  // namespace
