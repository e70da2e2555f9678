/*
 * Drives the store screen through a running game and checks its labels, payouts, popups and
 * opening scroll. Each test calls Start() first, since the managers are reached through their
 * Instance pointers, and most then call Open() with a scroll target left in UIManager. Card state
 * lives in PlayerPrefs as text: a count for the video, the card's own name for a claimed social
 * card. A video pays in two steps, the press choosing the reward and OnVideoComplete() granting
 * it, while a social card pays on the press itself. The balances are read from the shared
 * AppValueEconomy before and after.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/AppValueEconomy.h"
#include "frame/NotificationManager.h"
#include "frame/NumberText.h"
#include "frame/UIManager.h"
#include "platform/attribution/AttributionClient.h"
#include "platform/attribution/RecordingAttributionClient.h"
#include "platform/device/Device.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIAnimation.h"
#include "services/AchievementManager.h"
#include "services/AdsManager.h"
#include "services/PurchaserIAPStore.h"
#include "services/UIStore.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/GameFixture.h"
#include "texts/LanguageManager.h"

namespace {

using prefs::PlayerPrefs;
using testing_support::GameFixture;
using Card = SocialAndRewardedVideoList;

// The constructor body runs after both members exist, and the destructor body before either is
// destroyed, so the recording client is removed while the game is still alive. The fixture keeps
// its own pointer to that client to read the events afterwards.
struct StoreTest : ::testing::Test {
  GameFixture game;
  std::shared_ptr<attribution::RecordingAttributionClient> attributionEvents =
      std::make_shared<attribution::RecordingAttributionClient>();

  StoreTest() { attribution::AttributionClient::Install(attributionEvents); }
  ~StoreTest() override { attribution::AttributionClient::Install(nullptr); }

  // Returns void because ASSERT_TRUE leaves its function with a bare return.
  void Start() {
    ASSERT_TRUE(menu_start::StartAccepted(game));
    // Completed badges pay money too, so the badge list is emptied to leave the card's reward as
    // the only change in the balance checks.
    AchievementManager::Instance->currentAchievementDataset.achievements.clear();
  }
  // Gives the live record, not a copy, so flags changed by the manager show up in later reads.
  // Valid only after Start().
  static PurchaserIAPStore::SocialAndRewardedVideo& Record(Card which) {
    return *PurchaserIAPStore::Instance->GetSocialAndRewardedVideo(which);
  }
  // Opens the store as a button does that sets this target, and runs until it is shown.
  UIStore* Open(float target) {
    // The target has to be in place before the store is created, because the opening scroll heads
    // for it.
    UIManager::Instance->ScrollRectPositionValue = target;
    UIManager::Instance->UICreatePrefabs(UIPrefabNames::Store);
    game.RunUntil([] { return engine::FindObjectOfType<UIStore>() != nullptr; }, 2);
    // The search succeeds as soon as the object exists; one more frame runs before a test reads
    // its labels. If the store never came, the search below returns null, which the callers assert
    // against.
    game.RunFrame();
    return engine::FindObjectOfType<UIStore>();
  }
  // Looks only in the current screen; buttons of a popup are pressed through PressIn() with
  // Popup().
  bool Press(const char* button) { return menu_start::PressIn(menu_start::Screen(), button); }
  static const LanguageManager& Texts() { return *LanguageManager::Instance; }
};

TEST_F(StoreTest, TheFirstOpeningStartsTheVideoCountAndOffersTheVideo) {
  Start();
  // Without a stored key the card is unclaimed, so the plain follow text is expected below, not
  // the activated one.
  ASSERT_FALSE(PlayerPrefs::HasKey("Instagram"));
  UIStore* store = Open(0.005f);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(PlayerPrefs::GetString("RewardedVideo"), "0");
  EXPECT_EQ(store->IAPADWatchRewardedADSText->text, Texts().WatchADSText);
  EXPECT_EQ(store->IAPADRozoZiruCountText->text, NumberText::N0(Record(Card::RewardedVideo).RewardGold));
  EXPECT_EQ(store->IAPADPelkMoneyCountText->text, NumberText::N0(Record(Card::RewardedVideo).RewardMoney));
  EXPECT_EQ(store->InstagramFollowUsText->text, Texts().InstagramFollowUsText);
  EXPECT_EQ(store->YoutubeSubsribeText->text, Texts().YoutubeSubsribeText);
  // The Twitter card shares the Instagram card's header text.
  EXPECT_EQ(store->TwitterHeaderTwoText->text, Texts().InstagramHeaderTwoText);
  EXPECT_EQ(store->InstagramLinkInfoText->text, "https://example.com/social/instagram");
  EXPECT_TRUE(NotificationManager::Instance->NotificationUIStore);
  // Compares the whole list, so a second StoreOpen or any other event fails the test too.
  EXPECT_EQ(attributionEvents->TrackedEvents(), std::vector<std::string>{"StoreOpen"});
  EXPECT_EQ(menu_start::CountSent(game, "Counter_Button_Store:"), 1);
}

TEST_F(StoreTest, AVideoPressAsksForTheStoreVideoAndCountsTheBadgeAndTheCompletedVideoPays) {
  Start();
  ASSERT_NE(Open(0.19f), nullptr);
  AppValueEconomy& values = *AppValueEconomy::Held();
  const int money = values.MONEY, gold = values.GOLD;
  // Drops whatever the start and the opening raised, so the exact comparison below sees the press
  // alone.
  AchievementManager::Instance->raisedAchievements.clear();
  ASSERT_TRUE(Press("IAPWatchRewardedADSButton"));
  EXPECT_EQ(AdsManager::Instance->whichRewardSelect, "rewardedStoreVideo");
  EXPECT_EQ(AchievementManager::Instance->raisedAchievements,
            std::vector<AchievementsID>{AchievementsID::BadgeStorePerson});
  // No video was watched: nothing is paid or counted.
  EXPECT_EQ(PlayerPrefs::GetString("RewardedVideo"), "0");
  EXPECT_EQ(values.MONEY, money);

  // Stands in for the end of the video and pays the reward that the press selected in
  // whichRewardSelect.
  AdsManager::Instance->OnVideoComplete();
  EXPECT_EQ(PlayerPrefs::GetString("RewardedVideo"), "1");
  EXPECT_EQ(values.GOLD, gold + Record(Card::RewardedVideo).RewardGold);
  EXPECT_EQ(values.MONEY, money + Record(Card::RewardedVideo).RewardMoney);
}

TEST_F(StoreTest, AtTheDailyLimitThePressOpensTheLimitPopupAndTheNextDateStartsAgain) {
  Start();
  // Pins the limit that the stored "5" relies on: 5 watched of 5 is used up, while 4 would still
  // offer the video.
  ASSERT_EQ(Record(Card::RewardedVideo).DailyWatchLimit, 5);
  PlayerPrefs::SetString("RewardedVideo", "5");
  UIStore* store = Open(0.19f);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->IAPADWatchRewardedADSText->text, Texts().WatchADLimitText);

  AchievementManager::Instance->raisedAchievements.clear();
  // Cleared so that finding it still empty after the press proves that no video was asked for.
  AdsManager::Instance->whichRewardSelect.clear();
  ASSERT_TRUE(Press("IAPWatchRewardedADSButton"));
  game.RunFor(1);
  ASSERT_NE(menu_start::Popup(), nullptr);
  EXPECT_EQ(menu_start::Popup()->name, "PopupDailyAdLimit(Clone)");
  EXPECT_TRUE(menu_start::Shows(menu_start::Popup(), Texts().DailyAdLimitDescriptionText));
  EXPECT_TRUE(AdsManager::Instance->whichRewardSelect.empty());
  EXPECT_TRUE(AchievementManager::Instance->raisedAchievements.empty());
  EXPECT_EQ(PlayerPrefs::GetString("RewardedVideo"), "5");
  ASSERT_TRUE(menu_start::PressIn(menu_start::Popup(), "CloseButton"));
  game.RunFrame();
  EXPECT_EQ(menu_start::Popup(), nullptr);

  // A count at the limit goes back to 0 here; the test below shows that a lower one is kept.
  PurchaserIAPStore::Instance->ResetDailyRewardedVideo();
  EXPECT_EQ(PlayerPrefs::GetString("RewardedVideo"), "0");
  // Brings the labels of the store that is already open in line with the new count.
  store->UICheck();
  EXPECT_EQ(store->IAPADWatchRewardedADSText->text, Texts().WatchADSText);
}

TEST_F(StoreTest, ACountBelowTheLimitCarriesIntoTheNextDay) {
  Start();
  PlayerPrefs::SetString("RewardedVideo", "3");
  PurchaserIAPStore::Instance->ResetDailyRewardedVideo();
  EXPECT_EQ(PlayerPrefs::GetString("RewardedVideo"), "3");
  // Two videos on top of the 3 carried over reach the limit of 5. No store is open, so the reward
  // is selected by hand, as the press would do.
  for (int video = 0; video < 2; ++video) {
    AdsManager::Instance->whichRewardSelect = "rewardedStoreVideo";
    AdsManager::Instance->OnVideoComplete();
  }
  EXPECT_TRUE(Record(Card::RewardedVideo).SocialActivated);
  // An unreadable count counts as none.
  PlayerPrefs::SetString("RewardedVideo", "lots");
  // The flag was true after the fifth video; reading the text as 0 of 5 has to turn it off again.
  PurchaserIAPStore::Instance->CheckSocialActivated();
  EXPECT_FALSE(Record(Card::RewardedVideo).SocialActivated);
}

TEST_F(StoreTest, ASocialCardPaysOnceAndOpensItsPageOnEveryPress) {
  Start();
  UIStore* store = Open(0.67f);
  ASSERT_NE(store, nullptr);
  game.RunFor(1);  // the opening scroll is over
  AppValueEconomy& values = *AppValueEconomy::Held();
  struct Case {
    float position;
    const char* button;
    Card card;
    const char* key;
    std::string link;
    // A pointer to member lets one loop check a different label of the same store for each card.
    engine::Ref<ui::Text> UIStore::*label;
    std::string claimedText;
  };
  const Case cases[] = {
      {0.2f, "InstagramButton", Card::Instagram, "Instagram", "https://example.com/social/instagram",
       &UIStore::InstagramFollowUsText, Texts().InstagramFollowUsActivatedText},
      {0.5f, "YoutubeButton", Card::Youtube, "Youtube", "https://example.com/social/youtube", &UIStore::YoutubeSubsribeText,
       Texts().YoutubeSubsribeActivatedText},
      {1.0f, "TwitterButton", Card::Twitter, "Twitter", "https://example.com/social/twitter", &UIStore::TwitterFollowUsText,
       Texts().InstagramFollowUsActivatedText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The view shows the card's group once it scrolls there.
    store->GeneralScrollView->Drag({c.position, 0});
    game.RunFrame();
    // Forgets the links opened for the previous card, as the list is compared whole after two
    // presses.
    device::Device::Reset();
    // Taken anew for each card, since the cards before it have already paid into the same
    // balances.
    const int money = values.MONEY, gold = values.GOLD;
    ASSERT_TRUE(Press(c.button));
    EXPECT_EQ(values.GOLD, gold + Record(c.card).RewardGold);
    EXPECT_EQ(values.MONEY, money + Record(c.card).RewardMoney);
    EXPECT_EQ(PlayerPrefs::GetString(c.key), c.key);
    EXPECT_EQ((store->*c.label)->text, c.claimedText);
    // The second press is measured against the same starting balances: one reward in total, but
    // two opened links.
    ASSERT_TRUE(Press(c.button));
    EXPECT_EQ(values.GOLD, gold + Record(c.card).RewardGold);
    EXPECT_EQ(values.MONEY, money + Record(c.card).RewardMoney);
    EXPECT_EQ(device::Device::OpenedLinks(), (std::vector<std::string>{c.link, c.link}));
  }
}

TEST_F(StoreTest, TheOpeningScrollReachesItsTargetHalfASecondAfterTheIntro) {
  Start();
  struct Case {
    float target;
    double seconds;
  };
  // A target of 1 takes half a second to reach; a target of 0 is where the view already stands, so
  // no time may pass.
  for (const Case c : {Case{1.0f, 0.5}, Case{0.0f, 0.0}}) {
    SCOPED_TRACE(c.target);
    UIManager::Instance->ScrollRectPositionValue = c.target;
    UIManager::Instance->UICreatePrefabs(UIPrefabNames::Store);
    UIStore* store = nullptr;
    // Stops on the frame in which the intro has ended, which is the zero point for timing the
    // scroll.
    ASSERT_TRUE(game.RunUntil(
        [&] {
          store = engine::FindObjectOfType<UIStore>();
          return store && store->gameObject().GetComponent<ui::UIAnimation>()->lastEnded() == ui::UIAnimation::Clip::Intro;
        },
        3));
    const double introEnd = game.Now();
    // With target 0 the scroll may already be over at this point, so only the other case must
    // still be moving.
    EXPECT_TRUE(store->ScrollRectAnimationActive || c.target == 0.0f);
    ASSERT_TRUE(game.RunUntil([&] { return !store->ScrollRectAnimationActive; }, 2));
    // The tolerance leaves room for time advancing in whole frames.
    EXPECT_NEAR(game.Now() - introEnd, c.seconds, 0.05);
    EXPECT_FLOAT_EQ(store->GeneralScrollView->horizontalNormalizedPosition(), c.target);
    EXPECT_TRUE(store->GeneralScrollView->horizontal);
    // Only the groups near the position show: the last card at the far end, the first at 0.
    const auto& groups = store->UIMainGameobjectLists;
    EXPECT_EQ(groups.front()->activeSelf(), c.target == 0.0f);
    EXPECT_EQ(groups.back()->activeSelf(), c.target == 1.0f);
    // Leaves the store, so that the next pass does not find this one when it searches for a
    // UIStore.
    UIManager::Instance->UICreatePrefabs(UIPrefabNames::MainMenu);
    game.RunFor(1);
  }
}

TEST_F(StoreTest, TheInsufficientBalancePopupLeadsToTheStoreAtItsStart) {
  Start();
  AppValueEconomy& values = *AppValueEconomy::Held();
  // Asks for one gold more than is held, so the spending is refused at any balance and the popup
  // follows.
  EXPECT_FALSE(values.GameGoldEconomy(-(values.GOLD + 1)));
  game.RunFor(1);
  engine::GameObject* popup = menu_start::Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->name, "UIPopupDirectStore(Clone)");
  EXPECT_TRUE(menu_start::Shows(popup, Texts().InsufficientBalanceText));
  EXPECT_TRUE(menu_start::Shows(popup, Texts().VisitTheStoreText));
  EXPECT_TRUE(menu_start::Shows(popup, Texts().VisitTheStoreDescriptionText));

  // A leftover target from elsewhere in the store; accepting has to overwrite it with 0, which a
  // value of 0 here could not show.
  UIManager::Instance->ScrollRectPositionValue = 0.67f;
  ASSERT_TRUE(menu_start::PressIn(popup, "AcceptButton"));
  game.RunFrame();
  EXPECT_EQ(menu_start::Popup(), nullptr);
  EXPECT_FLOAT_EQ(UIManager::Instance->ScrollRectPositionValue, 0.0f);
  // Long enough for the store to appear and for an opening scroll to finish before the position is
  // read.
  game.RunFor(1.5);
  UIStore* store = engine::FindObjectOfType<UIStore>();
  ASSERT_NE(store, nullptr);
  EXPECT_FLOAT_EQ(store->GeneralScrollView->horizontalNormalizedPosition(), 0.0f);

  // Its close button only closes it.
  EXPECT_FALSE(values.GameGoldEconomy(-(values.GOLD + 1)));
  game.RunFor(1);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Popup(), "CloseButton"));
  game.RunFor(1);
  EXPECT_EQ(menu_start::Popup(), nullptr);
  // The same pointer as before shows that closing the popup neither left the store nor built a new
  // one.
  EXPECT_EQ(engine::FindObjectOfType<UIStore>(), store);
}

}  // namespace
