/*
 * Runs the real menu scene to check how banners and toasts live within it. The first test loads
 * the menu twice and compares the managers, flags and queue before and after. The second queues a
 * banner under the loading screen and follows it frame by frame until the screen closes. Both
 * depend on order: a frame has to run after LoadMenu before the singletons are used, and banners
 * appear once the loading screen is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frame/NotificationManager.h"
#include "frame/UILoading.h"
#include "frame/UINotificationPrefab.h"
#include "frame/UIToastMessageController.h"
#include "platform/engine/World.h"
#include "tests/support/GameFixture.h"

namespace {

// Compares whole texts, so part of a longer text does not count as a match.
bool Visible(testing_support::GameFixture& game, const std::string& text) {
  const auto texts = game.harness().VisibleTexts();
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(NotificationMenuSceneTest, TheMenuSceneCarriesOneOfEachAndEveryMenuLoadStartsThemAfresh) {
  testing_support::GameFixture game;
  game.LoadMenu();
  game.RunFrame();
  ASSERT_TRUE(NotificationManager::Instance);
  ASSERT_TRUE(UIToastMessageController::Instance);
  EXPECT_EQ(game.world().FindObjectsOfType<NotificationManager>().size(), 1u);
  EXPECT_EQ(game.world().FindObjectsOfType<UIToastMessageController>().size(), 1u);
  // Objects that are not persistent go away with their scene, which is what makes the second load
  // below start with new ones.
  EXPECT_FALSE(NotificationManager::Instance->gameObject().IsPersistent());
  EXPECT_FALSE(UIToastMessageController::Instance->gameObject().IsPersistent());

  // Banners wait for the start-up's loading screen (below).
  ASSERT_TRUE(game.RunUntil([] { return !UILoading::Instance->Shown(); }, 60));
  // This reference is valid until the next LoadMenu; the Refs taken before that load are what can
  // be tested afterwards.
  NotificationManager& banners = *NotificationManager::Instance;
  banners.NotificationUIStore = true;
  banners.NotificationGift = true;
  banners.AddNotification(NotificationType::Badge, 1, "CONGRATULATIONS Driver", "Finish a level");
  banners.AddNotification(NotificationType::Default, 0, "", "CAMERA FIXED");
  UIToastMessageController::Instance->ShowToast(ToastType::Short, "LOGIN FAILED", engine::Color::Black());
  // Enough for one half-second poll. The first banner is then up and the second still queued,
  // while the toast shows beside them because it does not wait in the banner queue.
  game.RunFor(0.6);
  EXPECT_TRUE(Visible(game, "CONGRATULATIONS Driver"));
  EXPECT_TRUE(Visible(game, "Finish a level"));
  EXPECT_TRUE(Visible(game, "LOGIN FAILED"));
  EXPECT_FALSE(Visible(game, "CAMERA FIXED"));

  engine::Ref<NotificationManager> oldBanners = &banners;
  engine::Ref<UIToastMessageController> oldToasts = UIToastMessageController::Instance;
  game.LoadMenu();
  game.RunFrame();
  EXPECT_FALSE(oldBanners);
  EXPECT_FALSE(oldToasts);
  ASSERT_TRUE(NotificationManager::Instance);
  ASSERT_TRUE(UIToastMessageController::Instance);
  EXPECT_EQ(game.world().FindObjectsOfType<NotificationManager>().size(), 1u);
  EXPECT_EQ(game.world().FindObjectsOfType<UIToastMessageController>().size(), 1u);
  // Both flags were set to true on the old manager, so false here proves that the new one took
  // nothing over.
  EXPECT_FALSE(NotificationManager::Instance->NotificationUIStore);
  EXPECT_FALSE(NotificationManager::Instance->NotificationGift);
  EXPECT_TRUE(NotificationManager::Instance->notifications.empty());
  game.RunFor(3);
  EXPECT_FALSE(Visible(game, "CAMERA FIXED"));
  EXPECT_FALSE(Visible(game, "LOGIN FAILED"));
}

// True when at least one banner is really on show: active along with its parents and not about to
// be destroyed. Without a manager or content object it is false, so it can be polled at any time.
bool BannerShown() {
  const NotificationManager* banners = NotificationManager::Instance.get();
  if (!banners || !banners->NotificationContent) return false;
  for (const engine::Transform* child : banners->NotificationContent->transform().Children()) {
    const engine::GameObject& o = child->gameObject();
    if (!o.IsPendingDestroy() && o.activeInHierarchy() && o.GetComponent<UINotificationPrefab>()) return true;
  }
  return false;
}

// A banner queued at the first start (the sign-in's badge) would come and go under the loading
// screen: it waits, and shows its whole time once the screen has closed.
TEST(NotificationMenuSceneTest, ABannerQueuedUnderTheLoadingScreenShowsOnceTheScreenHasClosed) {
  testing_support::GameFixture game;
  game.LoadMenu();
  game.RunFrame();
  ASSERT_TRUE(NotificationManager::Instance);
  ASSERT_TRUE(UILoading::Instance && UILoading::Instance->Shown());
  NotificationManager::Instance->AddNotification(NotificationType::Badge, 1, "CONGRATULATIONS ONLINE", "Sign in");
  // Stays true once set, so a banner seen in a single frame under the screen is still caught after
  // the wait has ended.
  bool shownUnder = false;
  ASSERT_TRUE(game.RunUntil(
      [&] {
        shownUnder = shownUnder || (UILoading::Instance->Shown() && BannerShown());
        return !UILoading::Instance->Shown();
      },
      60));
  EXPECT_FALSE(shownUnder);
  const double closed = game.world().time().time;
  ASSERT_TRUE(game.RunUntil(BannerShown, 2));
  // The banner may have to wait for one full poll after the screen closes; the extra 0.1 s allows
  // for frame steps.
  EXPECT_LE(game.world().time().time - closed, NotificationManager::PollInterval + 0.1);
  EXPECT_TRUE(Visible(game, "CONGRATULATIONS ONLINE"));
  // The display time starts after the intro, so once Timer has passed since the banner appeared,
  // its text must still be there.
  game.RunFor(NotificationManager::Instance->Timer);
  EXPECT_TRUE(Visible(game, "Sign in"));
}

}  // namespace
