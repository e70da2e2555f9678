/*
 * Runs the second-generation car shop inside a running main menu and checks buying, renting,
 * category tabs, card taps and the return to the menu. Set-up opens the shop; a test then adjusts
 * a vehicle record and the balances, browses to that car, presses a button or calls the shop
 * directly, and reads back the records, saved preferences, popups and recorded analytics. Records,
 * garage and balances are shared live state, so the order matters: the record and the balance are
 * set first, then the shop is refreshed, then the button is pressed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/AppValueEconomy.h"
#include "frame/UIManager.h"
#include "frame/UIPopupConfirm.h"
#include "frame/VehicleDatasetManager.h"
#include "garage/CarShopShared.h"
#include "garage/GarageManager.h"
#include "garage/UICarShopV2.h"
#include "garage/UICarShopVehicleCategoryButton.h"
#include "garage/UICarShopVehiclePrefab.h"
#include "garage/VehicleOwnership.h"
#include "platform/device/LocalDate.h"
#include "platform/engine/EnumName.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/AchievementManager.h"
#include "services/DailyRewardTimeManager.h"
#include "tests/frame/MainMenuFixture.h"

namespace {

using prefs::PlayerPrefs;

class CarShopTest : public testing_support::MainMenuFixture {
 protected:
  void SetUp() override {
    MainMenuFixture::SetUp();
    // A fatal assertion in the base set-up ends only that function. Without this check the lines
    // below would go on to use a game that never came up.
    if (HasFatalFailure()) return;
    UIManager::Instance->UICreatePrefabs(UIPrefabNames::CarShop);
    game.RunFor(1);
    ASSERT_NE(Shop(), nullptr) << "the car shop never showed";
  }

  // Searched for at each call and not kept, since screens come and go; null once another screen
  // has taken the shop's place.
  static UICarShopV2* Shop() {
    for (engine::GameObject* screen : Screens()) {
      if (auto* shop = screen->GetComponent<UICarShopV2>(); shop && shop->isActiveAndEnabled()) return shop;
    }
    return nullptr;
  }
  static std::vector<VehicleData>& Records() { return VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData; }
  static GarageManager& Garage() { return *GarageManager::Instance; }
  static AppValueEconomy& Values() { return *AppValueEconomy::Held(); }

  // The first record that is neither owned nor ad-only, made a money car of that price.
  int BuyableCar(int price, bool gold = false) {
    for (size_t i = 0; i < Records().size(); ++i) {
      VehicleData& r = Records()[i];
      if (r.isBuy || r.OnlyRewardAds) continue;
      r.VehiclePrice = price;
      r.BuyWithGold = gold;
      return static_cast<int>(i);
    }
    ADD_FAILURE() << "no car for sale in the collection";
    return 0;
  }
  // Sets the index directly and refreshes, which avoids the timed vehicle change that a card tap
  // starts.
  void Browse(int index) {
    Garage().VehicleIndex = index;
    Shop()->UpdateVehicleInfo();
  }
  // Keeps the live balance and the saved one equal, whichever of them is read.
  static void SetMoney(int money) {
    Values().MONEY = money;
    PlayerPrefs::SetInt("MONEY", money);
  }
  // An unset reference counts as hidden. activeSelf is the object's own switch, so a hidden parent
  // does not matter here.
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
  static std::string Name(int index) { return std::string(engine::EnumName(Records()[static_cast<size_t>(index)].vehicleID)); }
  // Relies on the list holding one card per record in record order, switched-off cards included,
  // so that a record index is also a child index.
  static UICarShopVehiclePrefab* Card(int index) {
    auto* parent = Shop()->VehicleListsParent.get();
    return parent->transform().Children()[static_cast<size_t>(index)]->gameObject().GetComponent<UICarShopVehiclePrefab>();
  }
  // The amounts spent since the recorder was cleared.
  std::vector<float> Spends() {
    std::vector<float> out;
    for (const auto& call : game.analytics().Of<analytics::ResourceEventCall>()) {
      // Amounts are made positive, so the sign a sink is reported with does not matter. Currencies
      // are not told apart.
      if (call.flow == analytics::ResourceFlow::Sink) out.push_back(call.amount < 0 ? -call.amount : call.amount);
    }
    return out;
  }
  // Adds up the money income since the recorder was cleared; spending and other currencies are
  // left out.
  int MoneyEarned() {
    float sum = 0;
    for (const auto& call : game.analytics().Of<analytics::ResourceEventCall>()) {
      if (call.flow == analytics::ResourceFlow::Source && call.currency == "PelkMoney") sum += call.amount;
    }
    return static_cast<int>(sum);
  }
  static bool PriceShown(int index) {
    UICarShopVehiclePrefab* card = Card(index);
    return card->RozoZiruParent->activeSelf() || card->PelkMoneyParent->activeSelf();
  }
};

TEST_F(CarShopTest, ButtonsFollowTheBrowsedCarsState) {
  struct Case {
    const char* state;
    bool owned, adOnly;
    bool play, watchAd, buy, testDrive, customize;
  };
  // Each row gives the record's state and then the expected buttons in field order: an owned car
  // can be driven and customized, an ad-only one offers just the video, and one for sale can be
  // bought or tested.
  const Case cases[] = {
      {"owned", true, false, true, false, false, false, true},
      {"ad-only", false, true, false, true, false, false, false},
      {"buyable", false, false, false, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    VehicleData& r = Records()[1];
    r.isBuy = c.owned;
    r.OnlyRewardAds = c.adOnly;
    // Set in every row, so ownership alone decides whether the dot shows.
    r.NotificationThisCarIsNewForUI = true;
    Browse(1);
    UICarShopV2& shop = *Shop();
    EXPECT_EQ(Shown(shop.PlayButton), c.play);
    EXPECT_EQ(Shown(shop.OnlyRewardAdsButton), c.watchAd);
    EXPECT_EQ(Shown(shop.BuyButton), c.buy);
    EXPECT_EQ(Shown(shop.TestDriveButton), c.testDrive);
    EXPECT_EQ(Shown(shop.CustomizeButton), c.customize);
    EXPECT_TRUE(Shown(shop.EngineStartStopButton));
    EXPECT_FALSE(Shown(shop.RentDriveButton));
    // A new car that is already the player's shows no dot.
    EXPECT_EQ(Shown(shop.NotificationNew), !c.owned);
  }
}

TEST_F(CarShopTest, BuyBackgroundIsGreenOnlyWhenTheBalanceCoversTheDiscountedPrice) {
  UICarShopV2& shop = *Shop();
  // The odd price exposes the rounding: half of 25001 is 12500.5 and the fraction is dropped, so
  // 12500 is enough and 12499 is not.
  const int car = BuyableCar(25001);
  shop.VehicleMoneyDiscountPercent = 50;
  EXPECT_EQ(CarShopShared::Price(Records()[static_cast<size_t>(car)], 50), 12500);
  EXPECT_EQ(CarShopShared::MoneyPrice(25001, 0), 25001);
  Records()[static_cast<size_t>(car)].BuyWithGold = true;
  EXPECT_EQ(CarShopShared::Price(Records()[static_cast<size_t>(car)], 50), 25001) << "gold prices carry no discount";
  // Back to a money car, since the balance varied below is the money one.
  Records()[static_cast<size_t>(car)].BuyWithGold = false;

  SetMoney(12500);
  Browse(car);
  EXPECT_EQ(shop.BuyButtonGreenBG->color, shop.GUISkinGreen);
  SetMoney(12499);
  Browse(car);
  EXPECT_EQ(shop.BuyButtonGreenBG->color, shop.GUISkinOrange);
  EXPECT_TRUE(Popups().empty()) << "the colour test opens no popup";
}

TEST_F(CarShopTest, APurchaseChargesOnceOwnsSelectsAndRaisesTheBadges) {
  const int car = BuyableCar(5000);
  Records()[static_cast<size_t>(car)].vehicleType = VehicleCategory::SUV;
  // The balance equals the price, so the charge alone takes it to zero.
  SetMoney(5000);
  Browse(car);
  AchievementManager::Instance->raisedAchievements.clear();

  ASSERT_TRUE(Press("BuyButton"));
  game.RunFrame();
  ASSERT_EQ(Popups().size(), 1u);
  ASSERT_NE(Popups()[0]->GetComponent<UIPopupConfirm>(), nullptr);
  // Cleared with the confirmation already open, so that what is recorded from here on follows the
  // accept press.
  game.analytics().Clear();
  ASSERT_TRUE(Press("AcceptButton"));
  game.RunFor(1);

  // Completed badges may pay rewards; the charge itself left nothing.
  EXPECT_EQ(Spends(), (std::vector<float>{5000}));
  // 5000 - 5000 = 0, so what is left has to equal the rewards recorded as income.
  EXPECT_EQ(Values().MONEY, MoneyEarned());
  EXPECT_TRUE(Popups().empty());
  const VehicleData& bought = Records()[static_cast<size_t>(car)];
  EXPECT_TRUE(bought.isBuy);
  EXPECT_FALSE(bought.NotificationThisCarIsNewForUI);
  EXPECT_EQ(VehicleDatasetManager::Instance->GetSelectedVehicleIndex(), car);
  EXPECT_TRUE(Shown(Shop()->PlayButton));
  EXPECT_FALSE(Shown(Shop()->BuyButton));
  EXPECT_FALSE(PriceShown(car));

  std::vector<AchievementsID> raised = AchievementManager::Instance->raisedAchievements;
  for (AchievementsID id : {AchievementsID::BadgeSparekey, AchievementsID::BadgeVehicleCollector,
                            AchievementsID::BadgeUninhibited, AchievementsID::BadgeHighPassion}) {
    // A count of exactly one catches a badge raised twice as well as one never raised.
    EXPECT_EQ(std::count(raised.begin(), raised.end(), id), 1) << AchievementName(id);
  }
  const std::vector<std::string> sent = game.analytics().DesignEventNames();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "Counter_Purchased_Vehicles:" + Name(car)), 1);

  // A second accept press cannot reach a closed popup.
  EXPECT_FALSE(Press("AcceptButton"));
  EXPECT_EQ(Spends(), (std::vector<float>{5000}));
}

TEST_F(CarShopTest, TheAcceptBuysTheCarOfTheBuyPressWhateverIsBrowsedMeanwhile) {
  const int car = BuyableCar(1000);
  SetMoney(5000);
  Browse(car);
  // Takes a copy of every owned flag, so that the comparison after the purchase also catches a
  // wrong car being bought.
  const auto Owned = [] {
    std::vector<bool> owned;
    for (const VehicleData& r : Records()) owned.push_back(r.isBuy);
    return owned;
  };
  std::vector<bool> owned = Owned();
  UICarShopV2& shop = *Shop();
  shop.SetBuyButton();
  game.RunFrame();
  ASSERT_EQ(Popups().size(), 1u);

  // Browsing behind the open confirmation changes nothing.
  shop.UIVehicleChange(1);
  shop.UICreateVehicleLists(VehicleCategory::HATCHBACK, true);
  // Picks a car other than the one being bought, so that the tap asks for a real change.
  const int other = car == 2 ? 3 : 2;
  shop.SetUICarShopVehiclePrefabButton(other, &Card(other)->gameObject());
  // Stepping, rebuilding the list and tapping a card have all been tried by now. Two seconds give
  // a delayed change time to land before the index is checked.
  game.RunFor(2);
  EXPECT_EQ(Garage().VehicleIndex, car);
  EXPECT_FALSE(shop.LowDeviceChangingVehicleActive);

  shop.BuyConfirm();
  game.RunFor(1);
  owned[static_cast<size_t>(car)] = true;
  EXPECT_EQ(Owned(), owned) << "exactly the confirmed car is bought";
  EXPECT_EQ(VehicleDatasetManager::Instance->GetSelectedVehicleIndex(), car);
  EXPECT_EQ(Spends(), (std::vector<float>{1000}));

  // Closed, the shop browses again.
  shop.UIVehicleChange(1);
  EXPECT_NE(Garage().VehicleIndex, car);
}

TEST_F(CarShopTest, AnUnaffordableCarOpensTheStorePopupAndChargesNothing) {
  for (const bool gold : {false, true}) {
    SCOPED_TRACE(gold ? "gold" : "money");
    const int car = BuyableCar(5000, gold);
    SetMoney(4999);
    // Both balances are one short of 5000, so neither currency could pay, and checking both
    // afterwards shows that neither was touched.
    Values().GOLD = 4999;
    PlayerPrefs::SetInt("GOLD", 4999);
    Browse(car);
    ASSERT_TRUE(Press("BuyButton"));
    game.RunFor(1);
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Popups()[0]->GetComponent<UIPopupConfirm>(), nullptr) << "no confirmation";
    EXPECT_EQ(Popups()[0]->name, "UIPopupDirectStore(Clone)");
    EXPECT_EQ(Values().MONEY, 4999);
    EXPECT_EQ(Values().GOLD, 4999);
    EXPECT_FALSE(Records()[static_cast<size_t>(car)].isBuy);
    // The popup has to be gone before the second pass, which again expects exactly one.
    UIManager::Instance->UIPopupDestroyPrefabTransform();
    game.RunFrame();
  }
}

TEST_F(CarShopTest, TheTestDriveEventIsSentWithoutAVideo) {
  const int car = BuyableCar(5000);
  Browse(car);
  const size_t events = EventCount();
  ASSERT_TRUE(Press("TestDriveButton"));
  // Read without running a frame, so the event has to go out during the press itself. It is
  // searched for in the list, which leaves room for other events of the same press.
  const std::vector<std::string> sent = EventsSince(events);
  EXPECT_NE(std::find(sent.begin(), sent.end(), "Counter_Tested_Vehicles:" + Name(car)), sent.end());
  EXPECT_FALSE(Records()[static_cast<size_t>(car)].isBuy);
}

TEST_F(CarShopTest, ARentalLastsUntilTheCheckOnAnotherDay) {
  DailyRewardTimeManager& clock = *DailyRewardTimeManager::Instance;
  const int car = BuyableCar(5000);
  const std::string key = "RentDriveActive_" + Name(car);
  Garage().VehicleIndex = car;

  // Granted before the clock fetched its date: the device date stands in.
  clock.DateTime.clear();
  ASSERT_TRUE(VehicleOwnership::SetSelectRewardVideoRentVehicleIndex(Garage(), true));
  const std::string today = VehicleOwnership::TodayDayStamp();
  // Ten characters is the length of a yyyy-mm-dd date, the form in which the clock's dates are
  // written below.
  ASSERT_EQ(today.size(), 10u);
  EXPECT_EQ(PlayerPrefs::GetString(key), today);
  EXPECT_EQ(Records()[static_cast<size_t>(car)].RentDriveAdsDayTime, today);
  // A rental sets the same owned flag as a purchase; RentDriveAdsActive is what tells the two
  // apart.
  EXPECT_TRUE(Records()[static_cast<size_t>(car)].isBuy);
  EXPECT_TRUE(Records()[static_cast<size_t>(car)].RentDriveAdsActive);
  EXPECT_EQ(VehicleDatasetManager::Instance->GetSelectedVehicleIndex(), car);

  // The clock fetched the same day: still rented.
  clock.DateTime = today;
  VehicleOwnership::RentDriveCheck(Garage());
  EXPECT_TRUE(Records()[static_cast<size_t>(car)].isBuy);
  EXPECT_TRUE(PlayerPrefs::HasKey(key));

  // Any other day ends it, an earlier one (a clock set back) too.
  for (const char* otherDay : {"2099-01-02", "2000-01-01"}) {
    SCOPED_TRACE(otherDay);
    clock.DateTime = today;
    // The check at the end of a pass takes the rental away, so each pass grants it afresh from
    // today's date.
    Garage().VehicleIndex = car;
    ASSERT_TRUE(VehicleOwnership::SetSelectRewardVideoRentVehicleIndex(Garage(), true));
    clock.DateTime = otherDay;
    Garage().RentDriveCheck();  // as the daily clock runs it after a fetch
    const VehicleData& r = Records()[static_cast<size_t>(car)];
    EXPECT_FALSE(r.isBuy);
    EXPECT_FALSE(r.RentDriveAdsActive);
    EXPECT_TRUE(r.RentDriveAdsDayTime.empty());
    EXPECT_FALSE(PlayerPrefs::HasKey(key));
  }

  // A check without any rental still stores the collection.
  const int version = VehicleDatasetManager::Instance->currentVehicleDataset.VehicleDatasetVersion;
  VehicleOwnership::RentDriveCheck(Garage());
  EXPECT_EQ(VehicleDatasetManager::Instance->currentVehicleDataset.VehicleDatasetVersion, version + 1);
}

TEST_F(CarShopTest, ARentalStampIsCheckedAgainstADateFromItsOwnSource) {
  DailyRewardTimeManager& clock = *DailyRewardTimeManager::Instance;
  const int car = BuyableCar(5000);
  const std::string key = "RentDriveActive_" + Name(car);
  struct Case {
    const char* name;
    const char* clockAtGrant;  // "" while the clock has no date yet
    const char* deviceAtGrant;
    const char* clockAtCheck;
    const char* deviceAtCheck;
    bool kept;
    bool deviceStampFirst = false;  // the car was rented from the device's date before
  };
  // The device runs a day ahead of the clock's time zone in most rows.
  const Case cases[] = {
      {"device stamp, clock still on the day before", "", "2026-12-19", "2026-12-18", "2026-12-19", true},
      {"device stamp, the device's next day", "", "2026-12-19", "2026-12-19", "2026-12-20", false},
      {"clock stamp, the device's next day", "2026-12-18", "2026-12-19", "2026-12-18", "2026-12-20", true},
      {"clock stamp, the clock's next day", "2026-12-18", "2026-12-19", "2026-12-19", "2026-12-19", false},
      {"device stamp renewed from the clock", "2026-12-18", "2026-12-19", "2026-12-19", "2026-12-19", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Leaves a device stamp of the 19th for the clock's stamp of the 18th to replace. At the check
    // both sources read the 19th, so the old stamp, if still in use, would wrongly keep the
    // rental.
    if (c.deviceStampFirst) {
      clock.DateTime.clear();
      device::SetLocalDate(c.deviceAtGrant);
      Garage().VehicleIndex = car;
      ASSERT_TRUE(VehicleOwnership::SetSelectRewardVideoRentVehicleIndex(Garage(), true));
    }
    clock.DateTime = c.clockAtGrant;
    device::SetLocalDate(c.deviceAtGrant);
    Garage().VehicleIndex = car;
    ASSERT_TRUE(VehicleOwnership::SetSelectRewardVideoRentVehicleIndex(Garage(), true));
    // A first character of zero means an empty clock date, and then the device's date is the
    // expected stamp.
    EXPECT_EQ(PlayerPrefs::GetString(key), *c.clockAtGrant ? c.clockAtGrant : c.deviceAtGrant);
    clock.DateTime = c.clockAtCheck;
    device::SetLocalDate(c.deviceAtCheck);
    Garage().RentDriveCheck();
    EXPECT_EQ(Records()[static_cast<size_t>(car)].isBuy, c.kept);
    EXPECT_EQ(PlayerPrefs::HasKey(key), c.kept);
    // End the rental for the next row.
    device::SetLocalDate("2030-01-01");
    clock.DateTime = "2030-01-01";
    Garage().RentDriveCheck();
    ASSERT_FALSE(PlayerPrefs::HasKey(key));
  }
}

TEST_F(CarShopTest, TabsStepWithinTheCategoriesAndFilterTheCards) {
  UICarShopV2& shop = *Shop();
  const auto& tabs = shop.UIVehicleCategoryListParent->transform().Children();
  // The ALL tab comes first, so a category's tab sits one place after its index: category 5 lights
  // tab 6.
  ASSERT_EQ(tabs.size(), 7u);
  EXPECT_EQ(tabs[0]->gameObject().GetComponent<UICarShopVehicleCategoryButton>()->VehicleCategoryText->text, "ALL");
  EXPECT_EQ(shop.VehicleListsParent->transform().Children().size(), Records().size());

  // From 4, a step of 5 would reach 9 and is held at 5; from there a step of -9 would reach -4 and
  // is held at 0.
  shop.SetChangeUICarShopVehicleCategoryFree(4);
  shop.SetChangeUICarShopVehicleCategory(5);
  EXPECT_EQ(shop.UICarShopVehicleCategoryIndex, 5);
  EXPECT_TRUE(tabs[6]->gameObject().GetComponent<UICarShopVehicleCategoryButton>()->SelectedBG->activeSelf());
  shop.SetChangeUICarShopVehicleCategory(-9);
  EXPECT_EQ(shop.UICarShopVehicleCategoryIndex, 0);
  EXPECT_FALSE(tabs[0]->gameObject().GetComponent<UICarShopVehicleCategoryButton>()->SelectedBG->activeSelf());
  // Index 0 filters for HATCHBACK. Cards of other types are switched off, not removed, so the
  // index still matches the record.
  for (size_t i = 0; i < Records().size(); ++i) {
    EXPECT_EQ(Card(static_cast<int>(i))->gameObject().activeSelf(), Records()[i].vehicleType == VehicleCategory::HATCHBACK)
        << i;
  }
}

TEST_F(CarShopTest, ASecondCardTapDuringAChangeIsIgnored) {
  UICarShopV2& shop = *Shop();
  shop.UICreateVehicleLists(VehicleCategory::HATCHBACK, true);
  shop.SetUICarShopVehiclePrefabButton(2, &Card(2)->gameObject());
  // The first tap starts a change that takes game time, and the flag and the click blocker stay up
  // until it is done. The second tap comes before any frame has run and must not even highlight
  // its card.
  ASSERT_TRUE(shop.LowDeviceChangingVehicleActive);
  EXPECT_TRUE(shop.LowDeviceDonClickAnything->activeSelf());
  shop.SetUICarShopVehiclePrefabButton(3, &Card(3)->gameObject());
  EXPECT_FALSE(Card(3)->SelectedBG->activeSelf());
  ASSERT_TRUE(game.RunUntil([&] { return !shop.LowDeviceChangingVehicleActive; }, 10));
  EXPECT_EQ(Garage().VehicleIndex, 2);
  EXPECT_FALSE(shop.LowDeviceDonClickAnything->activeSelf());
}

TEST_F(CarShopTest, TheMainMenuShowsTheSelectedCarAfterACardTap) {
  const int selected = Garage().GetSelectVehicle();
  // Takes 2 or 3, whichever is not the selected car. The tap browses to it without selecting it,
  // so the menu has to bring the other model back.
  const int tapped = selected == 2 ? 3 : 2;
  UICarShopV2& shop = *Shop();
  shop.UICreateVehicleLists(VehicleCategory::HATCHBACK, true);
  shop.SetUICarShopVehiclePrefabButton(tapped, &Card(tapped)->gameObject());
  ASSERT_TRUE(game.RunUntil([&] { return !shop.LowDeviceChangingVehicleActive; }, 10));
  // The case concerns the low-device mode, so the test stops here if that is off.
  ASSERT_TRUE(Garage().LowDeviceModeActive());

  UIManager::Instance->UICreatePrefabs(UIPrefabNames::MainMenu);
  game.RunFor(2);
  // Looked up only after the menu has had time to show, so that the model checked is the one left
  // after the switch.
  const engine::GameObject* model = Garage().VehicleDataList[static_cast<size_t>(selected)].VehiclePrefab.get();
  ASSERT_NE(model, nullptr) << "no model of the selected car";
  EXPECT_TRUE(model->activeInHierarchy());
  EXPECT_EQ(Garage().VehicleIndex, selected);
}

}  // namespace
