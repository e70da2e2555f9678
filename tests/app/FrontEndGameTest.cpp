#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/ScreenSource.h"
#include "app/TerminalFrontEnd.h"
#include "frame/NumberText.h"
#include "frame/UIManager.h"
#include "frame/VehicleDatasetManager.h"
#include "garage/CarShopShared.h"
#include "platform/engine/EnumName.h"
#include "garage/UICarShopV2.h"
#include "garage/UICarShopVehiclePrefab.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/garage/GarageMenuFixture.h"

namespace {

// The front end over the whole game, started past the consent to the main menu.
struct FrontEndGameTest : ::testing::Test {
  testing_support::GameFixture game;
  std::ostringstream out;
  app::TerminalFrontEnd ui{out, app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays};

  void SetUp() override { ASSERT_TRUE(menu_start::StartAccepted(game)); }
  void Command(const std::string& line) {
    ui.Apply(app::ParseCommand(line));
    game.RunFor(1);
  }
  static std::string ScreenName() { return menu_start::Screen() ? menu_start::Screen()->name : ""; }
};

TEST_F(FrontEndGameTest, TheSettingsPopupHoldsTheMenuBehindIt) {
  Command("press SettingsButton");
  ASSERT_NE(menu_start::Popup(), nullptr);
  const std::string shown = ui.Render();
  EXPECT_NE(shown.find("(under the popup)"), std::string::npos);
  EXPECT_EQ(shown.find("CareerButton"), std::string::npos);
  Command("press CareerButton");
  EXPECT_EQ(ScreenName(), "MainMenu(Clone)");
  EXPECT_NE(out.str().find("(no button \"CareerButton\")"), std::string::npos);

  // The popup's own balance button opens the store and takes the popup away.
  Command("press MoneyButton");
  EXPECT_EQ(ScreenName(), "Store(Clone)");
  EXPECT_EQ(menu_start::Popup(), nullptr);
}

// The prize shows for five seconds in the middle of one long wait, and is printed once.
TEST_F(FrontEndGameTest, AWheelPrizeThatShowedAndWentDuringAWaitIsPrintedOnce) {
  Command("press LuckyWheelButton");
  Command("press SpinButton");
  for (int frame = 0; frame < 20 * 60; ++frame) {
    game.RunFrame();
    ui.AfterFrame();
  }
  const std::string printed = out.str();
  const std::string prize = "(shown, then gone: CONGRATULATION ";
  const std::size_t at = printed.find(prize);
  ASSERT_NE(at, std::string::npos) << printed;
  EXPECT_EQ(printed.find(prize, at + 1), std::string::npos) << printed;
}

}  // namespace

namespace {

struct FrontEndTuningTest : garage_menu_test::GarageMenuFixture {
  std::ostringstream out;
  app::TerminalFrontEnd ui{out, app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays};
};

TEST_F(FrontEndTuningTest, SlideMovesATuningSliderAndThePanelShowsItsPrice) {
  StartGarage();
  Open(UIPrefabNames::UIModificationTuning);
  ui.Apply(app::ParseCommand("slide CamberFrontSlider 4"));
  game.RunFor(0.5);
  const std::string shown = ui.Render();
  EXPECT_NE(shown.find("<CamberFrontSlider> 4 (-10 to 10)"), std::string::npos) << shown;
  EXPECT_NE(shown.find("BUY | 10,000 money (BuyButton)"), std::string::npos) << shown;
  EXPECT_EQ(out.str(), "");
}

}  // namespace

namespace {

struct FrontEndCarShopTest : garage_menu_test::GarageMenuFixture {
  std::ostringstream out;
  app::TerminalFrontEnd ui{out, app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays};
  void Frames(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      game.RunFrame();
      ui.AfterFrame();
    }
  }
};

// Between a card tap and the new car's panel nothing is printed: no frame shows the tapped
// card with the buttons of the car before.
TEST_F(FrontEndCarShopTest, ACardTapPrintsTheNewCarsPanelOnly) {
  StartGarage();
  ui.SetBusySource(app::ScreensSwitching);
  Open(UIPrefabNames::CarShop);
  Frames(4);
  UICarShopV2* shop = ScreenComponent<UICarShopV2>();
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(out.str().find("(PlayButton)"), std::string::npos) << out.str();  // the owned first car
  out.str("");
  engine::GameObject& card = shop->VehicleListsParent->transform().Children()[2]->gameObject();
  ASSERT_FALSE(card.GetComponent<UICarShopVehiclePrefab>()->isBuyed);
  shop->SetUICarShopVehiclePrefabButton(2, &card);
  ui.CommandDone();  // as after a press
  Frames(6);
  const std::string printed = out.str();
  EXPECT_EQ(printed.find("(PlayButton)"), std::string::npos) << printed;
  EXPECT_NE(printed.find("(BuyButton)"), std::string::npos) << printed;
}

// The window glows the card of the car on show and writes its price on BUY; the printout says
// the same in words, wherever the arrows brought the car.
TEST_F(FrontEndCarShopTest, TheCarOnShowsCardIsSelectedAndBuyCarriesItsPrice) {
  StartGarage();
  Open(UIPrefabNames::CarShop);
  Frames(4);
  UICarShopV2* shop = ScreenComponent<UICarShopV2>();
  ASSERT_NE(shop, nullptr);
  const VehicleData* car = nullptr;
  for (int step = 0; step < 10 && !(car && !car->isBuy && !car->OnlyRewardAds); ++step) {
    shop->UIVehicleChange(1);
    Frames(2);
    car = CarShopShared::BrowsedRecord();
  }
  ASSERT_TRUE(car && !car->isBuy && !car->OnlyRewardAds);
  const std::string shown = ui.Render();
  const std::string name(engine::EnumName(car->vehicleID));
  const std::string price = NumberText::N0(CarShopShared::Price(*car, shop->VehicleMoneyDiscountPercent)) +
                            (car->BuyWithGold ? " gold" : " money");
  EXPECT_NE(shown.find("BUY | " + price + " (BuyButton)"), std::string::npos) << shown;
  int selectedCards = 0;
  std::istringstream lines(shown);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("(" + name + ")") != std::string::npos || line.find(" " + name) != std::string::npos) {
      EXPECT_NE(line.find("[selected]"), std::string::npos) << line;
    }
    for (const VehicleData& other : VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData) {
      const std::string otherName(engine::EnumName(other.vehicleID));
      if (other.vehicleID != car->vehicleID && line.find("(" + otherName + ")") != std::string::npos) {
        EXPECT_EQ(line.find("[selected]"), std::string::npos) << line;
      }
    }
    selectedCards += line.find("[selected]") != std::string::npos && line.find("_20") != std::string::npos;
  }
  EXPECT_EQ(selectedCards, 1) << shown;
}

}  // namespace
