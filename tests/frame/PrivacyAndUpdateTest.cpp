/*
 * Drives the first start's consent screen and the update popup through their visible texts and
 * buttons. Each test runs the menu to its first screen or popup, then presses buttons and checks
 * the stored consent, the sent events and what the device was asked to do. Accepting stores the
 * consent and opens the main menu, while the popup's button asks the device to quit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/AppValueNames.h"
#include "frame/UIManager.h"
#include "frame/UIPopupAppUpdateInfo.h"
#include "frame/UIPrivacyPolicy.h"
#include "platform/device/Device.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/DailyRewardTimeManager.h"
#include "tests/frame/MenuStartHelpers.h"
#include "texts/LanguageManager.h"

namespace {

using menu_start::Popup;
using menu_start::PressIn;
using menu_start::Screen;
using menu_start::Shows;

// A first start, driven as a player would through the texts and buttons a front end shows.
TEST(PrivacyConsentTest, AFirstStartShowsTheConsentAndAcceptingLeadsToTheMainMenu) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::RunToFirstScreen(game));
  const std::vector<std::string> texts = game.harness().VisibleTexts();
  for (const char* expected : {"BEFORE STARTING", "ACCEPT", "PRIVACY POLICY", "USER AGREEMENT", "LICENSE AGREEMENT"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  }
  EXPECT_TRUE(Shows(Screen(), LanguageManager::Instance->PrivacyPolicyInfo));
  EXPECT_FALSE(game.Sent("Counter_UI_Start:MainMenu"));

  // The links open the configured addresses; the screen and the stored consent stay.
  struct Link {
    const char* label;
    std::string address;
  };
  const AppValueNames& values = *AppValueNames::Held();
  const Link links[] = {{"PRIVACY POLICY", values.PrivacyLink},
                        {"USER AGREEMENT", values.UserAgreementLink},
                        {"LICENSE AGREEMENT", values.LicenseAgreementLink}};
  std::vector<std::string> expectedLinks;
  for (const Link& link : links) {
    // Two empty addresses would compare as equal below, so an unset link has to fail here first.
    ASSERT_FALSE(link.address.empty()) << link.label;
    ASSERT_TRUE(game.harness().Press(link.label)) << link.label;
    expectedLinks.push_back(link.address);
    // Gives a press that wrongly closed or replaced the screen time to show it.
    game.RunFor(0.5);
    EXPECT_NE(Screen()->GetComponent<UIPrivacyPolicy>(), nullptr) << link.label;
  }
  // Compares the whole list in order, so a link that opens twice or opens another's address fails.
  EXPECT_EQ(device::Device::OpenedLinks(), expectedLinks);
  EXPECT_FALSE(game.store().HasKey("PrivacyConfirm"));

  // Set before the press, because the daily reward is expected to open along with the main menu
  // once the consent is accepted.
  DailyRewardTimeManager::Instance->DailyRewardActive = true;
  ASSERT_TRUE(game.harness().Press("ACCEPT"));
  EXPECT_EQ(game.store().GetString("PrivacyConfirm"), "Accepted");
  game.RunFor(1);
  EXPECT_TRUE(game.Sent("Counter_UI_Start:MainMenu"));
  EXPECT_TRUE(game.Sent("Counter_UI_Start:DailyReward"));
  // The screen may be null at this moment; that also counts as the consent being gone.
  EXPECT_EQ(Screen() ? Screen()->GetComponent<UIPrivacyPolicy>() : nullptr, nullptr);
}

TEST(PrivacyConsentTest, AnAcceptedConsentIsNotShownAgain) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  EXPECT_FALSE(game.Sent("Counter_UI_Start:PrivacyPolicy"));
  EXPECT_TRUE(game.Sent("Counter_UI_Start:MainMenu"));
}

TEST(AppUpdatePopupTest, AfterAnOldVersionsCleanUpItShowsItsTextsAndItsOneButtonQuits) {
  testing_support::GameFixture game;
  prefs::PlayerPrefs::SetString("AppVersionControl", "300");
  ASSERT_TRUE(menu_start::RunToFirstScreen(game));
  // The popup stands alone: no screen, not even the consent, is opened behind it.
  EXPECT_EQ(Screen(), nullptr);
  ASSERT_NE(Popup(), nullptr);
  ASSERT_NE(Popup()->GetComponent<UIPopupAppUpdateInfo>(), nullptr);
  const LanguageManager& texts = *LanguageManager::Instance;
  for (const std::string* text : {&texts.CongratulationsText, &texts.AppUpdateInfoText, &texts.AcceptText}) {
    EXPECT_TRUE(Shows(Popup(), *text)) << *text;
  }
  // Checked before the press, so that the request seen afterwards comes from the button.
  ASSERT_FALSE(device::Device::QuitRequested());
  ASSERT_TRUE(PressIn(Popup(), "AcceptButton"));
  EXPECT_TRUE(device::Device::QuitRequested());
}

}  // namespace
