/*
 * Opens the badge popup over a list placed straight into the running manager and checks what the
 * player sees: which entries appear, what the detail pane says and how far the bars fill. Open
 * goes through the accepted menu start, swaps the list in and creates the popup; the tests then
 * tap entries by name. Positions on the screen and indexes in the live list differ as soon as a
 * hidden badge stands before a visible one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/UIManager.h"
#include "platform/ui/ScreenReader.h"
#include "services/AchievementButton.h"
#include "services/AchievementManager.h"
#include "services/UIAchievements.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/services/BadgeTestSupport.h"
#include "tests/support/GameFixture.h"
#include "tests/support/UiHelpers.h"
#include "texts/LanguageManager.h"

namespace {

using namespace badge_test;
using testing_support::GameFixture;
using ID = AchievementsID;

struct BadgesScreenTest : ::testing::Test {
  GameFixture game;

  UIAchievements& Open(AchievementDataset list) {
    // The game starts with an empty list, so nothing that happens during start-up can step,
    // complete or reward one of the test's own badges.
    UseDefaultList(game, List({}));
    EXPECT_TRUE(menu_start::StartAccepted(game));
    // Assigned directly and not through SetAchievement, so counters and completed flags reach the
    // screen exactly as the test wrote them. This has to happen before the popup is created.
    AchievementManager::Instance->currentAchievementDataset = std::move(list);
    UIManager::Instance->UIPopupCreatePrefabs(UIPrefabNames::UIAchievements);
    game.RunFor(1);
    return *engine::FindObjectOfType<UIAchievements>();
  }
  static std::vector<std::string> Entries(const UIAchievements& screen) {
    return testing_support::ChildNames(screen.AchievementsContent.get());
  }
  static AchievementButton& Entry(const UIAchievements& screen, size_t position) {
    // Counts children of the content object, so a hidden badge takes up no position.
    return *screen.AchievementsContent->transform().GetChild(static_cast<int>(position))->gameObject().GetComponent<AchievementButton>();
  }
  static const LanguageManager& Texts() { return *LanguageManager::Instance; }
};

TEST_F(BadgesScreenTest, TheListLeavesOutTheHiddenBadgesAndSelectsTheFirstEntry) {
  // BadgeZombie, BadgeKing and BadgeMaster are the hidden ones; BadgeZombie is completed here, so
  // completion alone does not bring a hidden badge into view. The first entry has a counter of 3
  // against a target of 1.
  UIAchievements& screen =
      Open(List({Badge(ID::BadgeFlashyPattern, 1, true, 500, 3, true), Badge(ID::BadgeZombie, 1, false, 10, 1, true),
                 Badge(ID::BadgeKing, 1), Badge(ID::BadgeGoldBusiness, 2000, false, 1000, 1500, true),
                 Badge(ID::BadgeCartel, 4, false, 100, 1), Badge(ID::BadgeMaster, 1)}));
  EXPECT_EQ(Entries(screen),
            (std::vector<std::string>{"BadgeFlashyPattern", "BadgeGoldBusiness", "BadgeCartel"}));
  EXPECT_EQ(screen.AchievementsText->text, Texts().AchievementsText);
  // Texts are looked up by badge and not by position: this first entry reads index 8, the second
  // one index 25 further down.
  EXPECT_EQ(Entry(screen, 0).AchievementNameText->text, Texts().AchievementsNameText[8]);

  // The first entry is selected: a counter above its target shows the target.
  EXPECT_TRUE(Entry(screen, 0).SelectedBG->activeSelf());
  EXPECT_FALSE(Entry(screen, 1).SelectedBG->activeSelf());
  EXPECT_EQ(screen.SelectedAchievementNameText->text, Texts().AchievementsNameText[8]);
  EXPECT_EQ(screen.SelectedAchievementDescriptionText->text,
            "500 Pelk Gold \n" + Texts().OwnText + "\n \n" + Texts().AchievementsDescText[8]);
  EXPECT_EQ(screen.SelectedAchievementStepValueText->text, "1/1 " + Texts().CompletedText);
  EXPECT_EQ(Entry(screen, 0).AchievementSprite->SpriteName(), "BadgeFlashyPattern");
  EXPECT_EQ(screen.SelectedAchievementSprite->SpriteName(), "BadgeFlashyPattern");

  // The bars are read only after more time has run, while the texts above are checked at once. The
  // pane's bars need only come within 0.01 of full.
  game.RunFor(10);
  EXPECT_FLOAT_EQ(Entry(screen, 0).AchievementFillAmount->fillAmount(), 1.0f);
  EXPECT_GT(screen.SelectedAchievementFillAmount->fillAmount(), 0.99f);
  EXPECT_GT(screen.SelectedAchievementStepValue->fillAmount(), 0.99f);
  // A completed balance badge whose balance fell shows the mirrored balance.
  EXPECT_NEAR(Entry(screen, 1).AchievementFillAmount->fillAmount(), 0.75f, 0.02f);

  ASSERT_TRUE(menu_start::PressIn(&screen.gameObject(), "BadgeGoldBusiness"));
  EXPECT_FALSE(Entry(screen, 0).SelectedBG->activeSelf());
  EXPECT_TRUE(Entry(screen, 1).SelectedBG->activeSelf());
  // The tap selects by name and moves the highlight. The balance badge keeps its real count of
  // 1500 although it is completed, unlike the first entry, whose 3 is shown as 1.
  EXPECT_EQ(screen.SelectedAchievementStepValueText->text, "1500/2000 " + Texts().CompletedText);
  EXPECT_EQ(screen.SelectedAchievementDescriptionText->text,
            "1000 Pelk Money \n" + Texts().OwnText + "\n \n" + Texts().AchievementsDescText[25]);
  // 1500 / 2000 = 0.75. The goal of the bar is compared, not its fill, because no frame has run
  // since the tap.
  EXPECT_FLOAT_EQ(screen.SelectedTargetSlideValue, 0.75f);
}

TEST_F(BadgesScreenTest, AHiddenFirstEntryLeavesTheDetailPaneAsDesignedAndAMissingPictureStaysEmpty) {
  Achievements noPicture = Badge(ID::BadgeCartel, 4, false, 100, 1);
  noPicture.resourceSpriteName = "NoSuchPicture";
  // The hidden BadgeZombie is first in the list, so the entry that would be selected does not
  // exist on the screen. The pane then stays blank instead of moving on to BadgeCartel.
  UIAchievements& screen = Open(List({Badge(ID::BadgeZombie, 1), noPicture, Badge(ID::BadgeCool, 0)}));
  EXPECT_EQ(Entries(screen), (std::vector<std::string>{"BadgeCartel", "BadgeCool"}));
  EXPECT_FALSE(Entry(screen, 0).SelectedBG->activeSelf());
  EXPECT_EQ(screen.SelectedAchievementNameText->text, "");
  EXPECT_EQ(screen.SelectedAchievementStepValueText->text, "");
  EXPECT_EQ(Entry(screen, 0).AchievementSprite->sprite, nullptr);
  // A target of 0 counts as reached instead of dividing by zero.
  EXPECT_FLOAT_EQ(Entry(screen, 1).TargetSlideValue, 1.0f);

  // A tap reads the entry as the live list holds it then.
  AchievementManager::Instance->currentAchievementDataset.achievements[1].AchievementCurrentCounter = 3;
  ASSERT_TRUE(menu_start::PressIn(&screen.gameObject(), "BadgeCartel"));
  // Live index 1 is screen position 0, as the hidden badge before it has no entry. The screen was
  // built with a count of 1, so "3/4" shows that the tap read the list anew; the completed text
  // follows the numbers even for an open badge.
  EXPECT_EQ(screen.SelectedAchievementStepValueText->text, "3/4 " + Texts().CompletedText);
  EXPECT_EQ(screen.SelectedAchievementSprite->sprite, nullptr);

  ASSERT_TRUE(menu_start::PressIn(&screen.gameObject(), "CloseButton"));
  game.RunFor(1);
  EXPECT_EQ(menu_start::Popup(), nullptr);
}

}  // namespace
