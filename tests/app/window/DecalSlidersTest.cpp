// The decal editor's size and rotation sliders: the mouse's form of the pinch and the twist.
#include <gtest/gtest.h>

#include "app/window/DecalSliders.h"
#include "garage/DecalController.h"
#include "platform/paint/DecalStamp.h"
#include "tests/frame/MenuStartHelpers.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

float Middle(const engine::Rect& r) { return r.y + r.height / 2; }

TEST(DecalSlidersTest, TheSlidersSetTheStampsSizeAndTurnWithinTheirRangesWhileEditing) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  for (const char* press : {"GarageButton", "CustomizeButton", "WrapButton", "AcceptButton", "DoneButton"}) {
    ASSERT_TRUE(menu_start::PressIn(menu_start::Popup(), press) || menu_start::PressIn(menu_start::Screen(), press))
        << press;
    game.RunFor(2);
  }
  DecalController* controller = DecalController::Instance.get();
  ASSERT_TRUE(controller && controller->isEdit);
  paint::DecalStamp* stamp = controller->p3dPaintDecal.get();
  ASSERT_NE(stamp, nullptr);
  const auto boxes = app::DecalSliders::Shown(kWidth, kHeight);
  ASSERT_TRUE(boxes);
  const engine::Rect size = boxes->size, turn = boxes->turn;

  app::DecalSliders sliders;
  // Past the track's ends the value stays at the range's bounds, as the pinch keeps the radius.
  ASSERT_TRUE(sliders.Press(size.x + size.width + 4, Middle(size), kWidth, kHeight));
  EXPECT_FLOAT_EQ(stamp->Radius, app::DecalSliders::kMaxRadius);
  EXPECT_TRUE(sliders.Follow(size.x - 50, kWidth, kHeight));
  EXPECT_FLOAT_EQ(stamp->Radius, app::DecalSliders::kMinRadius);
  EXPECT_TRUE(sliders.Follow(size.x + size.width / 2, kWidth, kHeight));
  EXPECT_NEAR(stamp->Radius, 2.1f, 1e-3f);
  // Holding the size, the mouse over the rotation's row still moves the size.
  EXPECT_TRUE(sliders.Follow(turn.x, kWidth, kHeight));
  EXPECT_FLOAT_EQ(stamp->Radius, app::DecalSliders::kMinRadius);
  sliders.Release();
  EXPECT_FALSE(sliders.Follow(turn.x, kWidth, kHeight));

  ASSERT_TRUE(sliders.Press(turn.x + turn.width * 0.75f, Middle(turn), kWidth, kHeight));
  EXPECT_NEAR(stamp->Angle, 90, 1e-3f);
  sliders.Release();
  // The game's next frames keep the turn the slider gave, the twist's memory included.
  game.RunFor(0.5f);
  EXPECT_NEAR(stamp->Angle, 90, 1e-3f);
  EXPECT_NEAR(controller->tempAngle, 90, 1e-3f);

  // Away from the tracks, a press is not the sliders'.
  EXPECT_FALSE(sliders.Press(boxes->card.x - 20, Middle(size), kWidth, kHeight));
  EXPECT_FALSE(sliders.Press(size.x + size.width / 2, boxes->card.y - 40, kWidth, kHeight));

  // Over the decal list they are gone, and back with the editor's view.
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "OpenDecalListButton"));
  game.RunFor(1);
  EXPECT_FALSE(app::DecalSliders::Shown(kWidth, kHeight));
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "CloseDecalListButton"));
  game.RunFor(1);
  EXPECT_TRUE(app::DecalSliders::Shown(kWidth, kHeight));

  // Out of edit mode (the camera button), they are gone and take no press.
  controller->SetDecalEditMode(false);
  EXPECT_FALSE(app::DecalSliders::Shown(kWidth, kHeight));
  EXPECT_FALSE(sliders.Press(size.x + size.width / 2, Middle(size), kWidth, kHeight));
}

}  // namespace
