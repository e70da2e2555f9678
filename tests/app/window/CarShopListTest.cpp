// The car shop and the garage in the window: the list follows the car on show, its card
// marked, BUY with the car's price, and the menu bar marking the screen the player is on.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/ScreenSource.h"
#include "app/window/InterfaceLayout.h"
#include "app/window/Theme.h"
#include "app/window/WindowFrontEnd.h"
#include "frame/NumberText.h"
#include "frame/UIManager.h"
#include "garage/CarShopShared.h"
#include "garage/UICarShopV2.h"
#include "garage/UICarShopVehiclePrefab.h"
#include "platform/engine/EnumName.h"
#include "tests/app/window/WindowRun.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/platform/render/HiddenWindow.h"

namespace {

// Layouts are built at the window's own size, so their boxes can be compared with drawn items
// pixel for pixel.
constexpr int kWidth = app::WindowFrontEnd::kWidth;
constexpr int kHeight = app::WindowFrontEnd::kHeight;

// Runs the game and a window over the same world. Tests press buttons by name, run frames so the
// screens settle, then compare two views of the result: the boxes of a fresh layout, which say
// where an object lies, and the items of the window's last drawn frame, which say what was painted
// there.
struct CarShopListTest : ::testing::Test {
  void SetUp() override {
    // Skipping here also skips the test's body, so the window, still null, is not touched.
    if (!window_run::HasDisplay()) GTEST_SKIP() << "no display (DISPLAY is not set)";
    ASSERT_TRUE(menu_start::StartAccepted(game));
    std::string error;
    render::test::SdlStartLeaks sdlStart;
    window = app::WindowFrontEnd::Open(game.world(), error, true);
    // A null window means the opening failed, and error then holds the text to show.
    ASSERT_NE(window, nullptr) << error;
    window->HandleEvents();
  }

  // A frame of the game, then the window's after it, as the game's loop runs them.
  void Frames(float seconds) {
    // The window goes second so it works on the state the frame has just left. Frames(0.5f) runs
    // 30 such pairs.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      game.RunFrame();
      window->AfterFrame();
    }
  }

  window_run::Picture Shoot(const std::string& name) {
    // Draws first, so both the picture and the items read afterwards show the present state.
    window->Draw();
    const auto path = window_run::Screenshot(name);
    std::string error;
    EXPECT_TRUE(window->Screenshot(path.string(), error)) << error;
    return window_run::ReadPng(path);
  }

  // Refers into the window's last frame, so read it after a draw and don't hold it across the next
  // one.
  const std::vector<render::Item2D>& Items() const { return window->LastFrame().overlay; }

  std::vector<render::Text2D> TextsInside(const engine::Rect& r) const {
    std::vector<render::Text2D> out;
    for (const auto& item : Items()) {
      const auto* t = std::get_if<render::Text2D>(&item);
      if (!t || t->text.empty()) continue;
      // A text belongs to the box that holds its centre, edges included, even if it sticks out:
      // with a box from 100 to 150, a text from 90 to 160 has its centre at 125 and counts.
      const float x = t->rect.x + t->rect.width / 2, y = t->rect.y + t->rect.height / 2;
      if (x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height) out.push_back(*t);
    }
    return out;
  }

  // Declared before the window so that it is destroyed after it; the window is opened on this
  // game's world.
  testing_support::GameFixture game;
  std::unique_ptr<app::WindowFrontEnd> window;
};

app::InterfaceLayout Layout() {
  return app::InterfaceLayout(app::CurrentScreens(), app::CurrentPopups(), app::CurrentOverlays(), kWidth, kHeight);
}

// Gives the first box of that name, or null. The pointer leads into the layout passed in, so that
// layout must be kept in a variable for as long as the box is used.
const app::InterfaceBox* Named(const app::InterfaceLayout& layout, std::string_view name) {
  for (const app::InterfaceBox& b : layout.boxes()) {
    if (b.object->name == name) return &b;
  }
  return nullptr;
}

// A glowing ring drawn round the box.
bool RingedRound(const std::vector<render::Item2D>& items, const engine::Rect& r) {
  const engine::Color glow = app::theme::Colour(app::theme::Role::Glow);
  for (const auto& item : items) {
    const auto* q = std::get_if<render::Quad2D>(&item);
    if (!q || q->borderWidth <= 0 || window_run::ColourDistance(q->border, glow) > 0.05f) continue;
    // The ring must share the box's centre to within 4 pixels and be no more than 2 narrower. For
    // a card at x 100, 200 wide, a ring at 97, 206 wide, has the same centre of 200 and passes;
    // one 190 wide fails, as 198 is the least.
    if (std::abs(q->rect.x + q->rect.width / 2 - (r.x + r.width / 2)) < 4 &&
        std::abs(q->rect.y + q->rect.height / 2 - (r.y + r.height / 2)) < 4 && q->rect.width >= r.width - 2) {
      return true;
    }
  }
  return false;
}

TEST_F(CarShopListTest, AfterNextTheShownCarsCardIsInViewAndMarkedAndBuyHoldsItsPrice) {
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "CarShopButton"));
  Frames(2);
  // Moves five cars on from the one first shown, with 30 frames after each press before the next.
  for (int press = 0; press < 5; ++press) {
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "NextVehicleButton"));
    Frames(0.5f);
  }
  Frames(1);
  const VehicleData* car = CarShopShared::BrowsedRecord();
  ASSERT_NE(car, nullptr);
  // The price is looked for on BUY, so the car on show must be one the player does not own yet.
  ASSERT_FALSE(car->isBuy);
  Shoot("car-shop-after-next.png");
  // No frame runs between the draw in Shoot and this layout, so boxes and drawn items describe the
  // same moment.
  const app::InterfaceLayout layout = Layout();
  // A card's object carries the enum name of its vehicle's ID, which is how the shown car's card
  // is found.
  const app::InterfaceBox* card = Named(layout, engine::EnumName(car->vehicleID));
  ASSERT_NE(card, nullptr);
  // Whole inside its list's box.
  ASSERT_GE(card->clip.width, 0);
  // One pixel is allowed for rounding: a card at y 300, 120 high, needs a clip starting at 301 or
  // above and ending at 419 or below.
  EXPECT_GE(card->rect.y, card->clip.y - 1);
  EXPECT_LE(card->rect.y + card->rect.height, card->clip.y + card->clip.height + 1);
  EXPECT_TRUE(RingedRound(Items(), card->rect)) << "the shown car's card does not glow";
  // No other card glows.
  int ringed = 0;
  for (const app::InterfaceBox& b : layout.boxes()) {
    // Cards are told by their component, not their name, and each ringed one adds 1. A total of 1,
    // with the check above, leaves the shown car's card as the only one.
    if (b.object->GetComponent<::UICarShopVehiclePrefab>() && b.object->activeInHierarchy()) ringed += RingedRound(Items(), b.rect);
  }
  EXPECT_EQ(ringed, 1);

  const app::InterfaceBox* buy = Named(layout, "BuyButton");
  ASSERT_NE(buy, nullptr);
  const std::string price = NumberText::N0(CarShopShared::Price(*car, 0));
  bool priced = false;
  // The whole text must equal the price, so a longer label that merely contains it does not count.
  for (const render::Text2D& t : TextsInside(buy->rect)) priced = priced || t.text == price;
  EXPECT_TRUE(priced) << "BUY shows no " << price;
}

TEST_F(CarShopListTest, TheMenuBarMarksTheGarageInTheGarageAndTheShopInTheShop) {
  const engine::Color primary = app::theme::Colour(app::theme::Role::Primary);
  // The marked item's underline: a short primary bar at its foot.
  auto marked = [&](std::string_view item) {
    // The layout is fresh at each call but the items are those of the last draw, so the caller has
    // to draw first.
    const app::InterfaceLayout layout = Layout();
    const app::InterfaceBox* b = Named(layout, item);
    if (!b) return false;
    for (const auto& each : Items()) {
      const auto* q = std::get_if<render::Quad2D>(&each);
      // For an item at y 600, 100 high, the bar's top must lie between 680 and 701. It must also
      // stay strictly inside the item's left and right edges, which keeps out a primary fill as
      // wide as the item.
      if (q && window_run::ColourDistance(q->colour, primary) < 0.05f && q->rect.y > b->rect.y + b->rect.height * 0.8f &&
          q->rect.y < b->rect.y + b->rect.height + 1 && q->rect.x > b->rect.x && q->rect.x + q->rect.width < b->rect.x + b->rect.width) {
        return true;
      }
    }
    return false;
  };
  // Each row holds the button to press, the item that must then be marked and the one that must
  // not.
  for (const auto& [press, want, other] : {std::tuple{"GarageButton", "GarageButton", "CarShopButton"},
                                          std::tuple{"CarShopButton", "CarShopButton", "GarageButton"}}) {
    SCOPED_TRACE(press);
    // Both rounds start from the main menu, so the second does not depend on the screen the first
    // ended on.
    UIManager::Instance->UICreatePrefabs(UIPrefabNames::MainMenu);
    Frames(1.5f);
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), press));
    Frames(2);
    window->Draw();
    EXPECT_TRUE(marked(want));
    EXPECT_FALSE(marked(other));
  }
}

}  // namespace

namespace {

// The buy confirmation with its car's picture lies over the shop, dimmed, not hidden.
TEST_F(CarShopListTest, TheBuyConfirmationDimsTheShopBehindIt) {
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "CarShopButton"));
  Frames(2);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "NextVehicleButton"));
  Frames(1);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "BuyButton"));
  Frames(1);
  Shoot("buy-confirm.png");
  const engine::Color dim = app::theme::Colour(app::theme::Role::Dim);
  bool dimmed = false;
  for (const auto& item : Items()) {
    const auto* q = std::get_if<render::Quad2D>(&item);
    // Passes over quads that do not cover the window from corner to corner, give or take a pixel.
    // Of those left, none may be nearly opaque and at least one must have the dim colour.
    if (!q || q->rect.x > 1 || q->rect.y > 1 || q->rect.width < kWidth - 1 || q->rect.height < kHeight - 1) continue;
    EXPECT_LT(q->colour.a, 0.95f) << "an opaque sheet over the whole window";
    dimmed = dimmed || window_run::ColourDistance(q->colour, dim) < 0.05f;
  }
  EXPECT_TRUE(dimmed);
}

// The shop's chosen category chip is marked by its edge; its word is plain ink, not money green.
TEST_F(CarShopListTest, TheChosenCategoryChipsWordIsPlainInk) {
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "CarShopButton"));
  Frames(2);
  window->Draw();
  // The word itself, drawn over its shadow.
  std::optional<render::Text2D> word;
  for (const auto& item : Items()) {
    // Later items are painted over earlier ones, so keeping the last match gives the word and not
    // its shadow.
    if (const auto* t = std::get_if<render::Text2D>(&item); t && t->text == "ALL") word = *t;
  }
  ASSERT_TRUE(word);
  const engine::Color text = app::theme::Colour(app::theme::Role::Text);
  // Alpha is set to 1 so that the word's transparency does not count as a difference in colour.
  EXPECT_LT(window_run::ColourDistance({word->colour.r, word->colour.g, word->colour.b, 1}, text), 0.05f);
}

}  // namespace
