/*
 * Drives the banner manager in a headless world with fixed frame steps. A test queues entries with
 * AddNotification and runs frames so that the manager's half-second poll can take one. It then
 * reads the banners back as children of NotificationContent, along with the queue, the busy flag
 * and the sounds played. SetUp must register the scenes before the first load, and each load
 * replaces the manager, so pointers to the old one end there while the sound manager and the
 * stored preferences carry on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "content/NotificationTemplates.h"
#include "frame/NotificationManager.h"
#include "frame/SoundManager.h"
#include "frame/UINotificationPrefab.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/UIAnimation.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// Two scenes have a manager and one has none, so a test can watch the manager disappear and then a
// new one start elsewhere.
constexpr int kBanners = 10;
constexpr int kOtherBanners = 11;
constexpr int kBare = 12;
// Length of one frame. Times are noted once per frame, so the checks below allow a few of these
// steps either way.
constexpr double kStep = testing_support::HeadlessWorld::kStep;

// A scene with the content's banner manager, and a sound manager that outlives scene loads.
struct NotificationManagerTest : ::testing::Test {
  testing_support::HeadlessWorld h;
  SoundManager* sound = nullptr;

  // The sound switch is turned on through the preference, and the sound object is made before the
  // first load. Because it survives later loads, the pointer stays valid and its list of played
  // sounds covers the whole test.
  void SetUp() override {
    prefs::PlayerPrefs::SetString("SoundIndex", "1");
    sound = &h.world().CreateObject("SoundManager").AddComponent<SoundManager>();
    sound->soundLists.push_back({SoundID::ACHIVEMENT_UNLOCKED, "AchievementUnlocked", 1, false});
    h.world().scenes().Register(kBanners, "Banners", content::AddNotificationManagers);
    h.world().scenes().Register(kOtherBanners, "OtherBanners", content::AddNotificationManagers);
    // A null builder leaves the scene without a banner manager.
    h.world().scenes().Register(kBare, "Bare", nullptr);
    Load(kBanners);
  }

  void Load(int scene) {
    h.world().LoadSceneNow(scene);
    h.RunFrame();  // the managers start: the poll runs its first pass
  }

  // Reads Instance on each call, so after a load it gives the new manager. It must not be called
  // after loading the bare scene, where Instance is null.
  NotificationManager& manager() { return *NotificationManager::Instance; }

  // Gives an empty list when there is no manager or no content object, so it can be called in any
  // of the scenes.
  std::vector<UINotificationPrefab*> Banners() {
    std::vector<UINotificationPrefab*> out;
    if (!NotificationManager::Instance || !manager().NotificationContent) return out;
    for (engine::Transform* child : manager().NotificationContent->transform().Children()) {
      // A destroyed object can still be listed as a child until its removal is carried out;
      // counting it would make two banners seem to overlap.
      if (child->gameObject().IsPendingDestroy()) continue;
      if (auto* banner = child->gameObject().GetComponent<UINotificationPrefab>()) out.push_back(banner);
    }
    return out;
  }

  int BannerSounds() const {
    return static_cast<int>(std::count_if(sound->playedSounds.begin(), sound->playedSounds.end(), [](const auto& s) {
      return s.soundID == SoundID::ACHIVEMENT_UNLOCKED;
    }));
  }

  bool Visible(const std::string& text) {
    const auto texts = h.VisibleTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  // Runs frames and notes when each banner text first appears and the most banners seen at once.
  struct Watch {
    // Keyed by text, so banners under one watch need different texts to be told apart.
    std::map<std::string, double> firstSeen;
    std::vector<std::string> order;
    size_t mostAtOnce = 0;
  };
  Watch WatchFor(double seconds) {
    Watch w;
    const double end = h.world().time().time + seconds;
    while (h.world().time().time < end) {
      h.RunFrame();
      const auto banners = Banners();
      w.mostAtOnce = std::max(w.mostAtOnce, banners.size());
      for (UINotificationPrefab* banner : banners) {
        // This is the text of the first alternative. A banner with layout 1 leaves it empty and
        // would be noted under an empty string, so the watched tests queue layout 0.
        const std::string text = banner->Alternative1DescText->text;
        // emplace reports true just for a new key. Later frames of the same banner therefore
        // change neither its first time nor the order.
        if (w.firstSeen.emplace(text, h.world().time().time).second) w.order.push_back(text);
      }
    }
    return w;
  }
};

TEST_F(NotificationManagerTest, ThreeBannersQueuedInOneFrameShowOneAtATimeInQueueOrderWithTheSound) {
  // A Badge between two Defaults shows that the order follows the queue and not the type.
  manager().AddNotification(NotificationType::Default, 0, "", "first");
  manager().AddNotification(NotificationType::Badge, 0, "", "second");
  manager().AddNotification(NotificationType::Default, 0, "", "third");
  // Queuing shows nothing by itself.
  EXPECT_TRUE(Banners().empty());
  EXPECT_EQ(manager().notifications.size(), 3u);

  // Long enough for the whole run: up to 0.5 s until the first poll, then 2.5 s for each of three
  // banners, which ends at about 8 s.
  const Watch w = WatchFor(9);
  ASSERT_EQ(w.order, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(w.mostAtOnce, 1u);
  EXPECT_EQ(BannerSounds(), 3);
  EXPECT_TRUE(manager().notifications.empty());
  EXPECT_TRUE(Banners().empty());
  // A new banner starts at the first poll after the last one's Timer + 0.5 s.
  for (const auto& [earlier, later] : {std::pair{"first", "second"}, std::pair{"second", "third"}}) {
    const double gap = w.firstSeen.at(later) - w.firstSeen.at(earlier);
    // With Timer at 2 the gap is 2 + 0.5 = 2.5 s. The tiny margin below is for rounding, the two
    // frames above for the poll landing on a frame.
    EXPECT_GE(gap, 2.5 - 1e-9) << later;
    EXPECT_LE(gap, 2.5 + 2 * kStep) << later;
  }
}

TEST_F(NotificationManagerTest, ABannerQueuedBetweenPollsWaitsForTheNextPoll) {
  // The poll made its first pass during Load, so 0.1 + 0.3 = 0.4 s still falls short of the next
  // pass at 0.5 s. The watch that follows runs past it.
  h.RunFor(0.1);
  const double queued = h.world().time().time;
  manager().AddNotification(NotificationType::Default, 0, "", "later");
  h.RunFor(0.3);
  EXPECT_TRUE(Banners().empty());
  EXPECT_EQ(manager().notifications.size(), 1u);

  const Watch w = WatchFor(0.5);
  ASSERT_EQ(w.order, std::vector<std::string>{"later"});
  EXPECT_LE(w.firstSeen.at("later") - queued, 0.5 + kStep);
  // The flag stays set for the banner's busy time, which outlasts this watch.
  EXPECT_TRUE(manager().ShowNotificationActive);
}

TEST_F(NotificationManagerTest, TheLayoutDecidesWhatTheBannerShows) {
  struct Case {
    // Layout 0 uses the first alternative and layout 1 the second; the strings are what each part
    // should hold, empty where the banner leaves it untouched.
    int layout;
    bool firstShown, secondShown;
    std::string firstDesc, secondHeader, secondDesc;
    std::string firstPicture, secondPicture;
  };
  const Case cases[] = {
      // Text only: the queued header is not shown.
      {0, true, false, "text", "", "", "NotificationBadge", ""},
      {1, false, true, "", "header", "text", "", "NotificationBadge"},
      // Unknown layouts keep the design as it is.
      {7, true, false, "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    // A fresh scene for each case, or the previous banner and its busy time would hold up the next
    // one.
    Load(kBanners);
    manager().AddNotification(NotificationType::Badge, c.layout, "header", "text");
    h.RunFor(0.5);
    const auto banners = Banners();
    ASSERT_EQ(banners.size(), 1u);
    const UINotificationPrefab& b = *banners.front();
    EXPECT_EQ(b.Alternative1->activeSelf(), c.firstShown);
    EXPECT_EQ(b.Alternative2->activeSelf(), c.secondShown);
    EXPECT_EQ(b.Alternative1DescText->text, c.firstDesc);
    EXPECT_EQ(b.Alternative2HeaderText->text, c.secondHeader);
    EXPECT_EQ(b.Alternative2DescText->text, c.secondDesc);
    EXPECT_EQ(b.Alternative1NotificationSpriteBG->SpriteName(), c.firstPicture);
    EXPECT_EQ(b.Alternative2NotificationSpriteBG->SpriteName(), c.secondPicture);
    EXPECT_EQ(Visible("header"), c.secondShown);
    // The display time comes from the manager's Timer, which is 2 by default; a later test sets it
    // to 1 and finds 1 here.
    EXPECT_FLOAT_EQ(b.DestroyTime, 2);
  }
}

TEST_F(NotificationManagerTest, ThePictureIsTakenByListPositionNotByTheEntrysOwnType) {
  // Swaps the type labels but leaves the entries in place. Default still takes the entry at
  // position 0, now labelled Badge, and so still gets the Default picture.
  manager().notificationProperties[0].NotificationType = NotificationType::Badge;
  manager().notificationProperties[1].NotificationType = NotificationType::Default;
  manager().AddNotification(NotificationType::Default, 0, "", "text");
  h.RunFor(0.5);
  ASSERT_EQ(Banners().size(), 1u);
  EXPECT_EQ(Banners().front()->Alternative1NotificationSpriteBG->SpriteName(), "NotificationDefault");
}

TEST_F(NotificationManagerTest, TheBannerStaysItsDisplayTimeAfterItsIntroAndTheNextWaitsTimerPlusHalfASecond) {
  manager().Timer = 1;
  manager().AddNotification(NotificationType::Default, 0, "", "one");
  manager().AddNotification(NotificationType::Default, 0, "", "two");
  ASSERT_TRUE(h.RunUntil([&] { return !Banners().empty(); }, 0.6));
  const double firstShown = h.world().time().time;
  // A Ref turns false once its object is destroyed, which is how the end of the banner is noticed
  // below; a raw pointer would dangle.
  engine::Ref<UINotificationPrefab> first = Banners().front();
  auto* animation = first->gameObject().GetComponent<ui::UIAnimation>();
  ASSERT_NE(animation, nullptr);
  ASSERT_TRUE(h.RunUntil([&] { return animation->lastEnded() == ui::UIAnimation::Clip::Intro; }, 1));
  EXPECT_FLOAT_EQ(first->DestroyTime, 1);

  // Brackets the one-second display time: two frames before its end no clip may be playing, and
  // within the next three the outro must have begun.
  h.RunFor(1 - 2 * kStep);
  EXPECT_FALSE(animation->isPlaying());
  ASSERT_TRUE(h.RunUntil([&] { return animation->playing() == ui::UIAnimation::Clip::Outro; }, 3 * kStep));
  ASSERT_TRUE(h.RunUntil([&] { return !first; }, animation->OutroDuration() + 3 * kStep));

  const Watch w = WatchFor(1);
  ASSERT_EQ(w.order, std::vector<std::string>{"two"});
  // Counted from the first banner's appearance, not from the end of its outro: 1 + 0.5 = 1.5 s.
  // The intro and outro do not lengthen the wait.
  EXPECT_NEAR(w.firstSeen.at("two") - firstShown, 1.5, 2 * kStep);
  EXPECT_TRUE(manager().notifications.empty());
}

TEST_F(NotificationManagerTest, WithoutPropertiesOrTemplateNothingShowsAndTheQueueKeepsItsEntries) {
  // Copies, so that each half of the design can be taken away in turn and put back.
  auto properties = manager().notificationProperties;
  auto banner = manager().UINotificationPrefab;

  manager().notificationProperties.clear();
  manager().AddNotification(NotificationType::Default, 0, "", "waiting");
  // Several polls pass in this time. Each must leave the entry queued and the busy flag clear, or
  // the entry would be lost or held up later.
  h.RunFor(2);
  EXPECT_TRUE(Banners().empty());
  EXPECT_EQ(manager().notifications.size(), 1u);
  EXPECT_FALSE(manager().ShowNotificationActive);

  manager().notificationProperties = properties;
  manager().UINotificationPrefab = nullptr;
  h.RunFor(2);
  EXPECT_EQ(manager().notifications.size(), 1u);
  EXPECT_FALSE(manager().ShowNotificationActive);
  EXPECT_EQ(BannerSounds(), 0);

  // The entry was kept, so it shows once the design is complete.
  manager().UINotificationPrefab = banner;
  const Watch w = WatchFor(0.6);
  EXPECT_EQ(w.order, std::vector<std::string>{"waiting"});
  EXPECT_EQ(BannerSounds(), 1);
}

TEST_F(NotificationManagerTest, ATypeWithoutItsPropertiesEntryShowsWithoutPictureAndTheQueueMovesOn) {
  // Removes the entry at position 1, the one Badge uses; Default at position 0 keeps its picture.
  manager().notificationProperties.pop_back();
  manager().AddNotification(NotificationType::Badge, 0, "", "badge");
  manager().AddNotification(NotificationType::Default, 0, "", "default");
  // The second banner is due by 0.5 + 2.5 = 3 s at the latest, so a missing picture must not stop
  // the queue.
  const Watch w = WatchFor(3.5);
  EXPECT_EQ(w.order, (std::vector<std::string>{"badge", "default"}));
  EXPECT_TRUE(h.log().Contains("no banner properties for type 1"));
}

TEST_F(NotificationManagerTest, TheBannerSoundFollowsTheSoundSwitch) {
  // Changed after the sound manager was created, so the switch has to take effect on sounds played
  // later. The banner itself still shows.
  prefs::PlayerPrefs::SetString("SoundIndex", "0");
  manager().AddNotification(NotificationType::Default, 0, "", "quiet");
  const Watch w = WatchFor(0.6);
  EXPECT_EQ(w.order, std::vector<std::string>{"quiet"});
  EXPECT_EQ(BannerSounds(), 0);
}

TEST_F(NotificationManagerTest, ASceneLoadEndsTheQueueTheBannersAndTheFlagsButNotTheStoredMark) {
  // Held as a Ref so that it can be tested after the load has destroyed the manager.
  engine::Ref<NotificationManager> old = &manager();
  old->AddNotification(NotificationType::Default, 0, "", "shown");
  old->AddNotification(NotificationType::Default, 0, "", "queued");
  old->NotificationUIStore = true;
  old->NotificationGift = true;
  // Written to the preferences rather than kept in the manager, which is why it is still there two
  // scenes later.
  old->SetSaveNewNotification(old->MultiplayerButtonUIPhotonGamePlayText, old->NotificationDisabled);
  h.RunFor(0.5);
  ASSERT_EQ(Banners().size(), 1u);

  Load(kBare);
  EXPECT_FALSE(old);
  EXPECT_FALSE(NotificationManager::Instance);

  Load(kOtherBanners);
  ASSERT_TRUE(NotificationManager::Instance);
  EXPECT_TRUE(manager().notifications.empty());
  EXPECT_FALSE(manager().ShowNotificationActive);
  EXPECT_FALSE(manager().NotificationUIStore);
  EXPECT_FALSE(manager().NotificationGift);
  EXPECT_EQ(prefs::PlayerPrefs::GetString("MultiplayerButtonUIPhotonGamePlay"), "NotificationDisabled");
  // Longer than the 2.5 s between banners, so the entry left in the old queue would have appeared
  // by now had it been carried over.
  const Watch w = WatchFor(3);
  EXPECT_TRUE(w.order.empty());

  // A banner queued in the new scene is not held up by the old scene's busy time.
  manager().AddNotification(NotificationType::Default, 0, "", "fresh");
  EXPECT_EQ(WatchFor(0.6).order, std::vector<std::string>{"fresh"});
}

TEST_F(NotificationManagerTest, ASecondManagerInTheSameSceneLeavesTheInstanceAlone) {
  NotificationManager* first = &manager();
  // Adding the component must not take over Instance, or code that goes through it would queue
  // into a manager other than the scene's own.
  h.world().CreateObject("SecondNotificationManager").AddComponent<NotificationManager>();
  EXPECT_EQ(&manager(), first);
}

}  // namespace
