// The headlight button on the driving screen as the window draws it: blue while the beams are
// on, a plain button before and once they are off again.
#include <gtest/gtest.h>

#include <cmath>
#include <variant>
#include <vector>

#include "app/ScreenSource.h"
#include "app/window/InterfaceDrawList.h"
#include "app/window/Theme.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/CityTestHelpers.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// Puts the player in the mission city, where the driving screen and its headlight button are
// shown, before the test's body runs.
struct HeadlightButtonTest : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(menu_start::StartAccepted(game));
    ASSERT_TRUE(testing_support::EnterMissionCity(game));
  }
  // The colour of the last shape drawn over the button's box: its face.
  engine::Color Face() const {
    const app::InterfaceLayout layout = list.Layout(kWidth, kHeight);
    const engine::Rect* box = nullptr;
    for (const app::InterfaceBox& b : layout.boxes()) {
      if (b.object->name == "LightButton") box = &b.rect;
    }
    EXPECT_NE(box, nullptr) << "no headlight button";
    // EXPECT_NE records the failure but does not return, so this keeps the code below from reading
    // through a null box.
    if (!box) return {};
    std::vector<render::Item2D> items;
    list.Build(kWidth, kHeight, items);
    // Fully transparent until a shape matches, so a button drawn without a face shows up as alpha
    // 0, which the test's last part checks for.
    engine::Color face{0, 0, 0, 0};
    for (const auto& item : items) {
      const auto* q = std::get_if<render::Quad2D>(&item);
      // Soft shapes such as shadows and anything showing a picture are not the face.
      if (!q || q->softness > 0 || q->texture || q->picture) continue;
      const float cx = q->rect.x + q->rect.width / 2, cy = q->rect.y + q->rect.height / 2;
      const bool centred = std::abs(cx - (box->x + box->width / 2)) < 1 && std::abs(cy - (box->y + box->height / 2)) < 1;
      // Near the button's own width: for a box 60 wide, shapes from 48 to 72 qualify. Later items
      // are drawn on top, so the last match is the colour seen.
      if (centred && q->rect.width >= box->width * 0.8f && q->rect.width <= box->width * 1.2f) face = q->colour;
    }
    return face;
  }

  testing_support::GameFixture game;
  app::InterfaceDrawList list{app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays};
};

TEST_F(HeadlightButtonTest, BlueWhileTheBeamsAreOnAndPlainOnceOff) {
  const engine::Color blue = app::theme::Colour(app::theme::Role::Secondary);
  EXPECT_NE(Face(), blue);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "LightButton"));
  game.RunFor(0.2);
  const auto* car = vehicle::VehicleController::ActivePlayerVehicle();
  ASSERT_NE(car, nullptr);
  ASSERT_TRUE(car->lowBeamHeadlightsOn);
  EXPECT_EQ(Face(), blue);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "LightButton"));
  game.RunFor(0.2);
  ASSERT_FALSE(car->lowBeamHeadlightsOn);
  // Plain has to mean a visible face in another colour; a missing one would also differ from blue.
  const engine::Color off = Face();
  EXPECT_GT(off.a, 0);
  EXPECT_NE(off, blue);
}

}  // namespace
