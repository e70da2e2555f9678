#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frame/NotificationManager.h"
#include "frame/UIToastMessageController.h"
#include "platform/engine/World.h"
#include "tests/support/GameFixture.h"

namespace {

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
  EXPECT_FALSE(NotificationManager::Instance->gameObject().IsPersistent());
  EXPECT_FALSE(UIToastMessageController::Instance->gameObject().IsPersistent());

  NotificationManager& banners = *NotificationManager::Instance;
  banners.NotificationUIStore = true;
  banners.NotificationGift = true;
  banners.AddNotification(NotificationType::Badge, 1, "CONGRATULATIONS Driver", "Finish a level");
  banners.AddNotification(NotificationType::Default, 0, "", "CAMERA FIXED");
  UIToastMessageController::Instance->ShowToast(ToastType::Short, "LOGIN FAILED", engine::Color::Black());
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
  EXPECT_FALSE(NotificationManager::Instance->NotificationUIStore);
  EXPECT_FALSE(NotificationManager::Instance->NotificationGift);
  EXPECT_TRUE(NotificationManager::Instance->notifications.empty());
  game.RunFor(3);
  EXPECT_FALSE(Visible(game, "CAMERA FIXED"));
  EXPECT_FALSE(Visible(game, "LOGIN FAILED"));
}

}  // namespace
