// The pictures the interface names, as the window draws them: car renders on the shop's cards,
// each spoiler's own drawing on its tile, made once and kept across frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/window/WindowFrontEnd.h"
#include "frame/VehicleDatasetManager.h"
#include "platform/engine/EnumName.h"
#include "tests/app/window/WindowRun.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/platform/render/HiddenWindow.h"

namespace {

struct WindowPicturesTest : ::testing::Test {
  void SetUp() override {
    if (!window_run::HasDisplay()) GTEST_SKIP() << "no display (DISPLAY is not set)";
    ASSERT_TRUE(menu_start::StartAccepted(game));
    std::string error;
    render::test::SdlStartLeaks sdlStart;
    window = app::WindowFrontEnd::Open(game.world(), error, true);
    ASSERT_NE(window, nullptr) << error;
    window->HandleEvents();
  }

  // A few frames first: a list's renders are made a few a frame.
  window_run::Picture Shoot(const std::string& name) {
    for (int i = 0; i < 3; ++i) window->Draw();
    const auto path = window_run::Screenshot(name);
    std::string error;
    EXPECT_TRUE(window->Screenshot(path.string(), error)) << error;
    return window_run::ReadPng(path);
  }

  // The drawn quads showing renders whose target begins with `prefix`, by target.
  std::map<std::string, engine::Rect> Renders(const std::string& prefix) const {
    std::map<std::string, engine::Rect> out;
    for (const auto& item : window->LastFrame().overlay) {
      const auto* q = std::get_if<render::Quad2D>(&item);
      if (!q || q->renderTarget.rfind(prefix, 0) != 0) continue;
      // Only those wholly in the window and in their list's box.
      const engine::Rect& r = q->rect;
      const engine::Rect& c = q->clip.width >= 0 ? q->clip : engine::Rect{0, 0, 1e9f, 1e9f};
      const bool inside = r.x >= std::max(0.0f, c.x) && r.y >= std::max(0.0f, c.y) &&
                          r.x + r.width <= std::min(static_cast<float>(app::WindowFrontEnd::kWidth), c.x + c.width) &&
                          r.y + r.height <= std::min(static_cast<float>(app::WindowFrontEnd::kHeight), c.y + c.height);
      if (inside) out[q->renderTarget] = r;
    }
    return out;
  }

  testing_support::GameFixture game;
  std::unique_ptr<app::WindowFrontEnd> window;
};

// A picture, not a flat box: no one colour covers most of it.
void ExpectPictured(const window_run::Picture& p, const engine::Rect& r, const std::string& what) {
  const engine::Color middle = p.At(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2));
  const engine::Color corner = p.At(static_cast<int>(r.x + 2), static_cast<int>(r.y + 2));
  EXPECT_LT(window_run::ShareLike(p, r, middle, 0.04f), 0.8f) << what;
  EXPECT_LT(window_run::ShareLike(p, r, corner, 0.04f), 0.9f) << what;
}

// The mean colour distance between two same-sized places of the picture.
float Difference(const window_run::Picture& p, const engine::Rect& a, const engine::Rect& b) {
  float sum = 0;
  int count = 0;
  for (int y = 0; y < static_cast<int>(std::min(a.height, b.height)); ++y) {
    for (int x = 0; x < static_cast<int>(std::min(a.width, b.width)); ++x) {
      sum += window_run::ColourDistance(p.At(static_cast<int>(a.x) + x, static_cast<int>(a.y) + y),
                                        p.At(static_cast<int>(b.x) + x, static_cast<int>(b.y) + y));
      ++count;
    }
  }
  return count ? sum / static_cast<float>(count) : 0;
}

TEST_F(WindowPicturesTest, ShopCardsShowRendersOfTheirCarsMadeOnceAndMadeAgainOnlyForANewLook) {
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "CarShopButton"));
  game.RunFor(3);
  const window_run::Picture before = Shoot("car-shop-renders.png");
  const auto cards = Renders("picture/car/");
  ASSERT_GE(cards.size(), 4u);
  for (const auto& [target, rect] : cards) ExpectPictured(before, rect, target);

  // Frames after frames show the same renders without making them again.
  const std::size_t made = window->Pictures().Renders();
  for (int i = 0; i < 5; ++i) {
    game.RunFrames(1);
    window->Draw();
  }
  EXPECT_EQ(window->Pictures().Renders(), made);
  EXPECT_EQ(Renders("picture/car/").size(), cards.size());

  // A car painted green gets one new render, green where its card's was not.
  const auto& [oldTarget, rect] = *std::next(cards.begin());
  const std::string id = oldTarget.substr(std::string("picture/car/").size(), oldTarget.find('/', 12) - 12);
  VehicleData* record = nullptr;
  for (VehicleData& r : VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData) {
    if (engine::EnumName(r.vehicleID) == id) record = &r;
  }
  ASSERT_NE(record, nullptr) << id;
  record->modification.currentColorMainColor = {0.1f, 0.85f, 0.15f, 1};
  const window_run::Picture after = Shoot("car-shop-repainted.png");
  EXPECT_EQ(window->Pictures().Renders(), made + 1);
  const auto now = Renders("picture/car/" + id + "/");
  ASSERT_EQ(now.size(), 1u);
  EXPECT_NE(now.begin()->first, oldTarget);
  auto green = [](const engine::Color& c) { return c.g > 0.3f && c.g > 1.8f * c.r && c.g > 1.8f * c.b; };
  const float wasGreen = window_run::ShareWhere(before, rect, green);
  EXPECT_GT(window_run::ShareWhere(after, now.begin()->second, green), wasGreen + 0.05f);
}

TEST_F(WindowPicturesTest, EachSpoilerTileShowsADrawingOfItsOwnShape) {
  for (const char* press : {"GarageButton", "CustomizeButton", "PartsButton"}) {
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), press)) << press;
    game.RunFor(2);
  }
  const window_run::Picture picture = Shoot("spoiler-tiles.png");
  const auto tiles = Renders("picture/spoiler/");
  ASSERT_GE(tiles.size(), 4u);
  std::vector<engine::Rect> shown;
  for (const auto& [target, rect] : tiles) {
    ExpectPictured(picture, rect, target);
    shown.push_back(rect);
  }
  ASSERT_GE(shown.size(), 3u);
  for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
    EXPECT_GT(Difference(picture, shown[i], shown[i + 1]), 0.03f) << "tiles " << i << " and " << i + 1;
  }
  const std::size_t made = window->Pictures().Renders();
  window->Draw();
  EXPECT_EQ(window->Pictures().Renders(), made);
}

}  // namespace
