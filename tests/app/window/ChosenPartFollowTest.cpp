// The parts panel's row opened on a category whose fitted part lies beyond the row's end: the
// window scrolls the row so that tile stands inside the panel's clip, at every size.
#include <gtest/gtest.h>

#include <string>

#include "app/ScreenSource.h"
#include "app/window/ChosenPartFollow.h"
#include "app/window/InterfaceDrawList.h"
#include "app/window/PartTiles.h"
#include "tests/frame/MenuStartHelpers.h"

namespace {

bool Press(std::string_view name) {
  return menu_start::PressIn(menu_start::Popup(), name) || menu_start::PressIn(menu_start::Screen(), name);
}

const app::InterfaceBox* Fitted(const app::InterfaceLayout& layout) {
  for (const app::InterfaceBox& b : layout.boxes()) {
    if (b.object->activeInHierarchy() && app::IsFittedPart(*b.object)) return &b;
  }
  return nullptr;
}

bool InsideClip(const app::InterfaceBox& b) {
  const engine::Rect& r = b.rect;
  const engine::Rect& c = b.clip;
  return c.width >= 0 && r.x >= c.x - 1 && r.x + r.width <= c.x + c.width + 1 && r.y >= c.y - 1 &&
         r.y + r.height <= c.y + c.height + 1;
}

TEST(ChosenPartFollowTest, TheFittedTileIsScrolledInsideItsPanelWhenTheRowOpens) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  for (const char* press : {"GarageButton", "CustomizeButton", "PartsButton"}) {
    ASSERT_TRUE(Press(press)) << press;
    game.RunFor(2);
  }
  const app::InterfaceDrawList list{app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays};
  for (const char* chip : {"RoofsElement", "NeonElement"}) {
    SCOPED_TRACE(chip);
    ASSERT_TRUE(Press(chip));
    game.RunFor(2);
    // The default entry, fitted while none is, stands at the row's far end (the row opens
    // where the last one was left).
    const app::InterfaceLayout before = list.Layout(1280, 720);
    const app::InterfaceBox* tile = Fitted(before);
    ASSERT_NE(tile, nullptr);
    if (std::string_view(chip) == "RoofsElement") {
      EXPECT_FALSE(InsideClip(*tile));
    }
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1024, 600}}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      app::ChosenPartFollow follow;
      follow.AfterFrame(list, w, h);
      const app::InterfaceLayout after = list.Layout(w, h);
      tile = Fitted(after);
      ASSERT_NE(tile, nullptr);
      EXPECT_TRUE(InsideClip(*tile));
    }
  }
}

}  // namespace
