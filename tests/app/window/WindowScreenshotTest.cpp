// Scripted runs with the window, read from the pictures they leave. Where the interface puts a
// text is laid out here, in the test, from the same screen at the window's size.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/ScreenSource.h"
#include "app/window/InterfaceDrawList.h"
#include "app/window/WindowFrontEnd.h"
#include "content/PaintPictures.h"
#include "frame/VehicleCatalogue.h"
#include "tests/app/window/WindowRun.h"
#include "tests/frame/MenuStartHelpers.h"

namespace {

using ::testing::HasSubstr;

constexpr int kWidth = app::WindowFrontEnd::kWidth;
constexpr int kHeight = app::WindowFrontEnd::kHeight;

struct WindowScreenshotTest : ::testing::Test {
  void SetUp() override {
    if (!window_run::HasDisplay()) GTEST_SKIP() << "no display (DISPLAY is not set)";
  }
  // Plays the script with the window and reads the picture it wrote; English, whatever the
  // machine's language, so that the texts are the ones looked for.
  window_run::Picture Shoot(const std::string& script, const std::string& name) {
    const auto shot = window_run::Screenshot(name);
    run = window_run::Play(script, "--window --screenshot '" + shot.string() + "'", "LC_ALL=C");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    return window_run::ReadPng(shot);
  }
  window_run::Run run;
};

// The interface's items as the window lays them out for what the game shows now.
std::vector<render::Item2D> Interface() {
  std::vector<render::Item2D> items;
  app::InterfaceDrawList(app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays).Build(kWidth, kHeight, items);
  return items;
}

// The topmost item showing the text (a shadow under it comes first).
std::optional<render::Text2D> TextItem(const std::vector<render::Item2D>& items, const std::string& text) {
  for (auto item = items.rbegin(); item != items.rend(); ++item) {
    if (const auto* t = std::get_if<render::Text2D>(&*item); t && t->text.find(text) != std::string::npos) return *t;
  }
  return std::nullopt;
}

// Pixels of the text's colour in its box, yet not the whole box: letters, not a filled area.
void ExpectTextDrawn(const window_run::Picture& picture, const render::Text2D& text) {
  const float share = window_run::ShareLike(picture, text.rect, text.colour, 0.2f);
  EXPECT_GT(share, 0.005f) << text.text;
  EXPECT_LT(share, 0.9f) << text.text;
}

TEST_F(WindowScreenshotTest, ThePrivacyScreenAndTheMainMenuShowTheirTexts) {
  struct Case {
    const char* picture;
    const char* script;
    bool accepted;  // the in-process game past the consent
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"privacy.png", "wait 25\nquit\n", false, {"BEFORE STARTING", "ACCEPT", "PRIVACY POLICY"}},
      {"main-menu.png", "wait 25\npress ACCEPT\nwait 2\nquit\n", true, {"CAREER", "GARAGE", "SEASON 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    const window_run::Picture picture = Shoot(c.script, c.picture);
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);

    testing_support::GameFixture game;
    ASSERT_TRUE(c.accepted ? menu_start::StartAccepted(game) : menu_start::RunToFirstScreen(game));
    game.RunFor(2);
    const auto items = Interface();
    for (const std::string& text : c.texts) {
      const auto item = TextItem(items, text);
      ASSERT_TRUE(item) << text;
      ExpectTextDrawn(picture, *item);
    }
  }
}

// The first career level's driving screen, the engine started: the chase camera looks over the
// car's roof along the road to the spot.
TEST_F(WindowScreenshotTest, ACareerLevelsDrivingViewShowsTheRoadAndTheCar) {
  const window_run::Picture picture = Shoot(
      "wait 25\npress ACCEPT\nwait 2\npress CareerButton\nwait 2\npress ModeCareer\nwait 2\npress PlayButton\n"
      "wait 15\npress SafetyBeltButton\npress StartEngineButton\nwait 1\nquit\n",
      "driving.png");
  EXPECT_THAT(run.printed, HasSubstr("== Screen: GamePlay(Clone) =="));
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);

  // The car in the middle of the lower half, in its paint: the first car's is a warm brown,
  // whatever the light.
  const engine::Color paint =
      content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData.front().modification.currentColorMainColor;
  ASSERT_GT(paint.r, paint.b + 0.1f);
  const engine::Rect car{kWidth * 0.44f, kHeight * 0.5f, kWidth * 0.12f, kHeight * 0.18f};
  EXPECT_GT(window_run::ShareWhere(picture, car, [](const engine::Color& c) { return c.r > c.b + 0.02f && c.r >= c.g; }),
            0.15f);

  // Grey road beside it and below the horizon, not the sky's colour.
  const engine::Rect road{kWidth * 0.14f, kHeight * 0.6f, kWidth * 0.22f, kHeight * 0.14f};
  EXPECT_GT(window_run::ShareWhere(picture, road, window_run::Grey), 0.8f);
  const engine::Color sky = picture.At(kWidth / 2, 2);
  EXPECT_LT(window_run::ShareLike(picture, road, sky, 0.05f), 0.2f);
}

// The stored colour seen under the garage's light: the same tint, each channel as a share of the
// brightest one.
bool SameTint(const engine::Color& seen, const engine::Color& stored, float tolerance) {
  const float a = std::max({seen.r, seen.g, seen.b}), b = std::max({stored.r, stored.g, stored.b});
  if (a < 0.05f || b <= 0) return false;
  return std::abs(seen.r / a - stored.r / b) <= tolerance && std::abs(seen.g / a - stored.g / b) <= tolerance &&
         std::abs(seen.b / a - stored.b / b) <= tolerance;
}

bool UnderTheInterface(const std::vector<render::Item2D>& items, int x, int y) {
  for (const auto& item : items) {
    const engine::Rect& r = std::visit([](const auto& i) -> const engine::Rect& { return i.rect; }, item);
    if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
  }
  return false;
}

TEST_F(WindowScreenshotTest, TheGarageShowsTheSelectedCarInItsStoredColourInTheMiddle) {
  const window_run::Picture picture = Shoot("wait 25\npress ACCEPT\nwait 2\npress GarageButton\nwait 3\nquit\n", "garage.png");
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);

  // The same screen here, for where the interface covers the car.
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "GarageButton"));
  game.RunFor(3);
  const auto items = Interface();

  // A fresh game's selected car is the catalogue's first, in its stored main colour.
  const engine::Color stored =
      content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData.front().modification.currentColorMainColor;
  int open = 0, painted = 0;
  for (int y = kHeight * 2 / 5; y < kHeight * 3 / 5; ++y) {
    for (int x = kWidth * 2 / 5; x < kWidth * 3 / 5; ++x) {
      if (UnderTheInterface(items, x, y)) continue;
      ++open;
      painted += SameTint(picture.At(x, y), stored, 0.15f);
    }
  }
  ASSERT_GT(open, 1000);
  EXPECT_GT(painted, open / 10) << painted << " of " << open;
}

// A flag bought in the garage's wrap panel, then the panel left so that no preview covers it: the
// edit ray meets the car's side at window height, and the flag shows there.
TEST_F(WindowScreenshotTest, ADecalBoughtInTheGarageAppearsOnTheCar) {
  const window_run::Picture picture = Shoot(
      "wait 25\npress ACCEPT\nwait 2\npress GarageButton\nwait 3\npress CustomizeButton\nwait 2\npress WrapButton\n"
      "wait 2\npress AcceptButton\nwait 2\npress DoneButton\nwait 2\npress OpenDecalListButton\nwait 2\n"
      "press Decal_Flags_1\nwait 2\npress BuyButton\nwait 2\npress BackButton\nwait 2\nquit\n",
      "decal.png");
  EXPECT_THAT(run.printed, HasSubstr("== Screen: UIModificationMain(Clone) =="));
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);

  // Its green band: nothing else in the garage has that tint (the paint is brown, the lamps red
  // and white, the room grey).
  const auto flag = content::MakeDecalPicture(ModificationDecalID::Flags_1);
  ASSERT_TRUE(flag && flag->HasPixels());
  engine::Color green{0, 0, 0, 1};
  for (std::size_t i = 0; i + 2 < flag->pixels.size(); i += 3) {
    const engine::Color c{flag->pixels[i] / 255.0f, flag->pixels[i + 1] / 255.0f, flag->pixels[i + 2] / 255.0f, 1};
    if (c.g - std::max(c.r, c.b) > green.g - std::max(green.r, green.b)) green = c;
  }
  ASSERT_GT(green.g - std::max(green.r, green.b), 0.2f) << "the flag has no green band";

  const engine::Rect car{kWidth * 0.38f, kHeight * 0.4f, kWidth * 0.24f, kHeight * 0.22f};
  const float share = window_run::ShareWhere(picture, car, [&](const engine::Color& c) { return SameTint(c, green, 0.2f); });
  EXPECT_GT(share, 0.002f);
}

}  // namespace
