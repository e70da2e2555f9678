/*
 * Checks the money and percent texts first, then two live menu bars: the one on the main menu and
 * a full bar placed straight into the world. A bar test changes a balance or flag, or presses a
 * button by name. It then reads the result from the bar's text objects, the manager singletons,
 * the recorded design events or the device. Those singletons and logs keep their state between the
 * steps of a test, so the looping tests count events before a press and compare just what came
 * after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "content/MainMenuTemplates.h"
#include "frame/AppValueEconomy.h"
#include "frame/AppValueFlags.h"
#include "frame/NotificationManager.h"
#include "frame/NumberText.h"
#include "frame/SoundManager.h"
#include "frame/UIManager.h"
#include "frame/UITemplateTopBottom.h"
#include "garage/GarageManager.h"
#include "platform/device/Device.h"
#include "platform/ui/ScreenReader.h"
#include "services/AchievementManager.h"
#include "services/DailyRewardTimeManager.h"
#include "tests/frame/MainMenuFixture.h"

namespace {

using Strings = std::vector<std::string>;

TEST(NumberTextTest, MoneyHasGroupSeparatorsAndNoDecimals) {
  struct Case {
    long long value;
    const char* text;
  };
  // The values sit on both sides of the first separator (999 and 1000). Groups are counted from
  // the right and the sign takes no part: 1234567 splits into 1, 234 and 567, and -1234 becomes
  // -1,234. Held as long long, INT_MIN can be negated without overflow.
  for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{1234567, "1,234,567"},
                        Case{-1234, "-1,234"}, Case{INT_MAX, "2,147,483,647"}, Case{INT_MIN, "-2,147,483,648"}}) {
    EXPECT_EQ(NumberText::N0(c.value), c.text) << c.value;
  }
}

TEST(NumberTextTest, PercentInTheGeneralFormat) {
  EXPECT_EQ(NumberText::General(40), "40");
  // Seven significant digits: two before the point leave room for five after it. Trailing zeros
  // after the point are dropped, so 12.5 stays "12.5" while 100 keeps its zeros.
  EXPECT_EQ(NumberText::General(100.0f / 3), "33.33333");
  EXPECT_EQ(NumberText::General(12.5f), "12.5");
  EXPECT_EQ(NumberText::General(0), "0");
  EXPECT_EQ(NumberText::General(100), "100");
}

// The main menu's bar, plus a screen carrying the full bar with every navigation button.
struct MenuBarTest : testing_support::MainMenuFixture {
  engine::GameObject* fullScreen = nullptr;

  void SetUp() override {
    MainMenuFixture::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the set-up would go on without a menu.
    if (HasFatalFailure()) return;
    fullScreen = game.world().Instantiate(game.world().resources().LoadTemplate("UI/TemplateTopBottom"));
    ASSERT_NE(fullScreen, nullptr);
    game.RunFrame();
  }

  // Looked up again on each call and dereferenced unchecked, so the main menu must be open and
  // hold a bar.
  UITemplateTopBottom& MenuBar() { return *Menu()->gameObject().GetComponentInChildren<UITemplateTopBottom>(); }
  UITemplateTopBottom& FullBar() { return *fullScreen->GetComponentInChildren<UITemplateTopBottom>(); }

  // Searches below fullScreen, so a button of the same name on the main menu is not pressed by
  // mistake. A result other than Done counts as failure.
  bool PressOnFull(const char* name) { return ui::PressButton(*fullScreen, name) == ui::ActionResult::Done; }
};

TEST_F(MenuBarTest, EveryBarShowsTheNewBalanceAfterACurrencyChange) {
  EXPECT_EQ(MenuBar().MoneyCountText->text, "20,000");
  EXPECT_EQ(MenuBar().RozoZiruCountText->text, "0");
  AppValueEconomy& values = *AppValueEconomy::Held();
  // Past a million the money badge would pay its reward into the balances read here.
  AchievementManager::Instance->currentAchievementDataset.achievements.clear();
  // Set before the money change because no refresh is asked for here: the bars pick the count up
  // while they redraw for the new balance. Unlike money, it is shown without a separator.
  AppValueFlags::Held()->CarHaveCount = 1234;
  // The argument is a difference, not a new balance: 20,000 at the start plus 1,214,567 gives
  // 1,234,567.
  ASSERT_TRUE(values.GameMoneyEconomy(1234567 - 20000));
  for (UITemplateTopBottom* bar : {&MenuBar(), &FullBar()}) {
    EXPECT_EQ(bar->MoneyCountText->text, "1,234,567");
    EXPECT_EQ(bar->CarHaveText->text, "1234");
  }
  ASSERT_TRUE(values.GameGoldEconomy(2500));
  for (UITemplateTopBottom* bar : {&MenuBar(), &FullBar()}) EXPECT_EQ(bar->RozoZiruCountText->text, "2,500");
  // What the player reads on the main menu's bar.
  const Strings texts = ScreenTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "1,234,567"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "2,500"), texts.end());
}

TEST_F(MenuBarTest, StoreDotShowsOnlyOnBarsThatCarryItUntilTheStoreWasOpened) {
  // Built from the same template code but with the dot switched off in its design, to compare with
  // the main menu's bar under the same store flag.
  UITemplateTopBottom& quiet = content::BuildTemplateTopBottom(
      game.world().CreateObject("QuietScreen"), content::MenuBarDesign{.NotificationActivedThisUI = false});
  game.RunFrame();
  EXPECT_TRUE(MenuBar().NotificationCircle->activeInHierarchy());
  EXPECT_FALSE(quiet.NotificationCircle->activeInHierarchy());

  // The flag means the store has been opened. The bars are redrawn by the call that follows, which
  // hides the dot where it was showing.
  NotificationManager::Instance->NotificationUIStore = true;
  UIManager::Instance->UIUpdateForGoldAndMoney();
  EXPECT_FALSE(MenuBar().NotificationCircle->activeInHierarchy());
  EXPECT_FALSE(quiet.NotificationCircle->activeInHierarchy());

  // With the flag false again a dot may be shown, so this is the state in which a refresh could
  // wrongly switch on the quiet bar's dot.
  NotificationManager::Instance->NotificationUIStore = false;
  UIManager::Instance->UIUpdateForGoldAndMoney();
  EXPECT_FALSE(quiet.NotificationCircle->activeInHierarchy());
}

TEST_F(MenuBarTest, StoreButtonsScrollTheStoreToTheirPresets) {
  struct Case {
    const char* button;
    float position;
  };
  for (const Case& c : {Case{"MoneyButton", 1.0f}, Case{"GoldButton", 0.67f}, Case{"StoreButton", 0.005f}}) {
    SCOPED_TRACE(c.button);
    // 0.5 is none of the three presets, so a button that leaves the value alone, or one after it
    // in the loop, cannot pass on an old position.
    UIManager::Instance->ScrollRectPositionValue = 0.5f;
    const size_t before = EventCount();
    ASSERT_TRUE(PressOnFull(c.button));
    EXPECT_FLOAT_EQ(UIManager::Instance->ScrollRectPositionValue, c.position);
    game.RunFor(1);
    EXPECT_EQ(EventsSince(before), (Strings{"Counter_UI_Start:Store", "Counter_Button_Store:"}));
  }
}

TEST_F(MenuBarTest, NavigationButtonsOpenTheirScreensAndPopups) {
  struct Case {
    const char* button;
    Strings events;
    std::function<void()> check;
  };
  // Garage and CarShop send the same event and differ just in the ownership flag. Garage goes
  // first and leaves it true, so CarShop has to clear it itself. The opened links are compared as
  // a whole list, so an earlier button that opened one would also fail the test.
  const std::vector<Case> cases = {
      {"MainMenuButton", {"Counter_UI_Start:MainMenu"},
       [] { EXPECT_FLOAT_EQ(UIManager::Instance->ScrollRectPositionValue, 0.005f); }},
      {"GarageButton", {"Counter_UI_Start:CarShop"}, [] { EXPECT_TRUE(GarageManager::Instance->ShowOnlyMyOwnVehicles); }},
      {"CarShopButton", {"Counter_UI_Start:CarShop"}, [] { EXPECT_FALSE(GarageManager::Instance->ShowOnlyMyOwnVehicles); }},
      // Unlike the main menu's, the bar's lucky wheel sends no counter.
      {"LuckyWheelButton", {"Counter_UI_Start:LuckyWheel"}, {}},
      {"DailyRewardButton", {"Counter_UI_Start:DailyReward"},
       [] { EXPECT_TRUE(DailyRewardTimeManager::Instance->CloseButtonActive); }},
      {"BadgesButton", {"Counter_UI_Start:UIAchievements"}, {}},
      {"SettingsButton", {"Counter_UI_Start:Settings"}, {}},
      {"AvatarButton", {"Counter_UI_Start:UIPlayerProfileAvatar"}, {}},
      {"OtherGamesButton", {},
       [] { EXPECT_EQ(device::Device::OpenedLinks(), Strings{"https://example.com/store/android"}); }},
      {"QuitButton", {}, [] { EXPECT_TRUE(device::Device::QuitRequested()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const size_t before = EventCount();
    ASSERT_TRUE(PressOnFull(c.button));
    game.RunFor(1);
    EXPECT_EQ(EventsSince(before), c.events);
    // Some cases have no further check, and calling an empty std::function throws.
    if (c.check) c.check();
    // Clears away a popup the press may have opened, so that the next case does not start with it
    // still up.
    UIManager::Instance->UIPopupDestroyPrefabTransform();
    game.RunFrame();
  }
}

TEST_F(MenuBarTest, MultiplayerNoticeHasOneCentredButtonThatClosesIt) {
  ASSERT_TRUE(PressOnFull("MultiplayerButton"));
  ASSERT_EQ(Popups().size(), 1u);
  game.RunFrame();
  const Strings texts = ui::VisibleTexts(Popups());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "COMING SOON"), texts.end());
  const std::vector<ui::ButtonView> buttons = ui::VisibleButtons(Popups());
  // Must be an ASSERT, since the lines below index the first button.
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_FLOAT_EQ(buttons[0].button->transform().localPosition.x, 0.0f);

  ASSERT_TRUE(buttons[0].button->Press());
  // The popup is looked for after a frame, which gives its removal time to finish.
  game.RunFrame();
  EXPECT_TRUE(Popups().empty());
}

TEST_F(MenuBarTest, BackButtonsPlayTheBackSound) {
  // Start-up may already have played sounds, so the test compares with the count so far and then
  // reads the newest entry.
  const size_t before = SoundManager::Instance->playedSounds.size();
  FullBar().SetBackButtonSound();
  ASSERT_EQ(SoundManager::Instance->playedSounds.size(), before + 1);
  EXPECT_EQ(SoundManager::Instance->playedSounds.back().soundID, SoundID::GERI_GELME_BUTONU);
}

}  // namespace
