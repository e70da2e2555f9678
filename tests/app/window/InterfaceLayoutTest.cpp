#include "app/window/InterfaceLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/ScreenSource.h"
#include "frame/NotificationManager.h"
#include "frame/UIToastMessageController.h"
#include "platform/ui/Text.h"
#include "tests/frame/MenuStartHelpers.h"

namespace {

// The box of the shown text, laid out at 1280 x 720.
engine::Rect TextBox(const app::InterfaceLayout& layout, const std::string& text) {
  for (const app::InterfaceBox& b : layout.boxes()) {
    const auto* t = b.object->GetComponent<ui::Text>();
    if (t && t->text == text) return b.rect;
  }
  ADD_FAILURE() << "no box shows " << text;
  return {};
}

// A banner comes in along the top of the window and a toast near its foot, clear
// of the menu in the middle; the toast above the main menu's tiles, hiding none of them.
TEST(InterfaceLayoutTest, BannersShowAtTheTopAndToastsAtTheFoot) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  ASSERT_TRUE(NotificationManager::Instance && UIToastMessageController::Instance);
  NotificationManager::Instance->AddNotification(NotificationType::Default, 0, "", "A BANNER");
  UIToastMessageController::Instance->ShowToast(ToastType::Long, "A TOAST", engine::Color::Black());
  game.RunFor(1);

  const app::InterfaceLayout layout(app::CurrentScreens(), app::CurrentPopups(), app::CurrentOverlays(), 1280, 720);
  const engine::Rect banner = TextBox(layout, "A BANNER");
  const engine::Rect toast = TextBox(layout, "A TOAST");
  EXPECT_LT(banner.y + banner.height, 720 * 0.25f);
  EXPECT_GT(toast.y, 720 * 0.55f);
  EXPECT_NEAR(toast.x + toast.width / 2, 640, 2);
  // Clear of the driving screen's map at the left and of the end screens' card, which takes
  // the right 40 % of the window.
  EXPECT_GT(banner.x, 0.2f * 1280);
  EXPECT_LT(banner.x + banner.width, 0.6f * 1280);
  for (const int height : {600, 720, 1080}) {
    const int width = height == 600 ? 1024 : height * 16 / 9;
    const app::InterfaceLayout at(app::CurrentScreens(), app::CurrentPopups(), app::CurrentOverlays(), width, height);
    float pill = 0, tiles = static_cast<float>(height);
    for (const app::InterfaceBox& b : at.boxes()) {
      if (b.object->name == "BackgroundBG") pill = b.rect.y + b.rect.height;
      if (b.object->name == "CareerButton" || b.object->name == "GarageButton") tiles = std::min(tiles, b.rect.y);
    }
    EXPECT_GT(pill, 0) << height;
    EXPECT_LE(pill, tiles) << "the toast over the tiles at " << width << "x" << height;
  }
}

}  // namespace
