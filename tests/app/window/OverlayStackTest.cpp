// What stands over a screen in the window: popups and the video ad above every screen's bars,
// each dimming all under it and drawn as a solid card, read back from the window's pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/ScreenSource.h"
#include "app/window/InterfaceLayout.h"
#include "app/window/Theme.h"
#include "app/window/WindowFrontEnd.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "platform/ads/HouseAdClient.h"
#include "platform/ui/Text.h"
#include "tests/app/window/WindowRun.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/platform/render/HiddenWindow.h"

namespace {

using engine::Rect;

struct OverlayStackTest : ::testing::Test {
  void SetUp() override {
    if (!window_run::HasDisplay()) GTEST_SKIP() << "no display (DISPLAY is not set)";
    ASSERT_TRUE(menu_start::StartAccepted(game));
  }

  void Open(int width, int height) {
    std::string error;
    render::test::SdlStartLeaks sdlStart;
    window = app::WindowFrontEnd::Open(game.world(), error, true, width, height);
    ASSERT_NE(window, nullptr) << error;
    window->HandleEvents();
  }

  window_run::Picture Shoot(const std::string& name) {
    window->Draw();
    const auto path = window_run::Screenshot(name);
    std::string error;
    EXPECT_TRUE(window->Screenshot(path.string(), error)) << error;
    return window_run::ReadPng(path);
  }

  const std::vector<render::Item2D>& Items() const { return window->LastFrame().overlay; }

  // The index of the last drawn text showing exactly `text`, or none.
  std::optional<size_t> LastText(const std::string& text) const {
    std::optional<size_t> at;
    for (size_t i = 0; i < Items().size(); ++i) {
      if (const auto* t = std::get_if<render::Text2D>(&Items()[i]); t && t->text == text) at = i;
    }
    return at;
  }

  // The first dimming of the whole window drawn after `from`.
  std::optional<size_t> DimAfter(size_t from, int width, int height) const {
    const engine::Color dim = app::theme::Colour(app::theme::Role::Dim);
    for (size_t i = from; i < Items().size(); ++i) {
      const auto* q = std::get_if<render::Quad2D>(&Items()[i]);
      if (q && q->rect.width >= static_cast<float>(width) && q->rect.height >= static_cast<float>(height) &&
          window_run::ColourDistance(q->colour, dim) < 0.02f) {
        return i;
      }
    }
    return std::nullopt;
  }

  // The first card drawn over a dimming of the window after `from`: a rounded box of the
  // panel's colour a tenth of the window at the least.
  // `least`: the card's least share of the window.
  std::optional<size_t> CardAfter(size_t from, int width, int height, float least = 0.1f) const {
    const engine::Color panel = app::theme::Colour(app::theme::Role::Panel);
    const std::optional<size_t> dim = DimAfter(from, width, height);
    if (!dim) return std::nullopt;
    for (size_t i = *dim; i < Items().size(); ++i) {
      const auto* q = std::get_if<render::Quad2D>(&Items()[i]);
      if (!q || q->radius <= 0 || q->softness > 0 || q->texture || !q->renderTarget.empty()) continue;
      if (window_run::ColourDistance(q->colour, panel) > 0.02f) continue;
      if (q->rect.width * q->rect.height < least * static_cast<float>(width * height)) continue;
      return i;
    }
    return std::nullopt;
  }

  // The share of points on a grid over the card, clear of everything drawn after it, whose
  // pixels are the card's own colour: 1 when nothing under it shows through.
  float OwnColourShare(const window_run::Picture& picture, size_t card) const {
    const auto& q = std::get<render::Quad2D>(Items()[card]);
    const Rect inner{q.rect.x + q.radius * 2, q.rect.y + q.radius * 2, q.rect.width - q.radius * 4,
                     q.rect.height - q.radius * 4};
    int like = 0, all = 0;
    for (float y = inner.y; y < inner.y + inner.height; y += 9) {
      for (float x = inner.x; x < inner.x + inner.width; x += 9) {
        bool covered = false;
        for (size_t i = card + 1; i < Items().size() && !covered; ++i) {
          const Rect r = std::visit([](const auto& item) { return item.rect; }, Items()[i]);
          // Shadows and rings spread past their boxes; a margin keeps clear of them.
          const float m = 16;
          covered = x >= r.x - m && x <= r.x + r.width + m && y >= r.y - m && y <= r.y + r.height + m;
        }
        if (covered) continue;
        ++all;
        like += window_run::ColourDistance(picture.At(static_cast<int>(x), static_cast<int>(y)), q.colour) < 0.04f;
      }
    }
    EXPECT_GT(all, 20) << "no free room on the card to sample";
    return all ? static_cast<float>(like) / static_cast<float>(all) : 0;
  }

  testing_support::GameFixture game;
  std::unique_ptr<app::WindowFrontEnd> window;
};

// The box of the named object as the window lays it out now.
std::optional<Rect> BoxOf(const std::string& name, int width, int height) {
  const app::InterfaceLayout layout(app::CurrentScreens(), app::CurrentPopups(), app::CurrentOverlays(), width, height);
  for (const app::InterfaceBox& b : layout.boxes()) {
    if (b.object->name == name) return b.rect;
  }
  return std::nullopt;
}

TEST_F(OverlayStackTest, APopupStandsAsASolidCardOverTheScreensBarsAndDimsThem) {
  Open(1280, 720);
  const window_run::Picture before = Shoot("overlay-menu.png");
  const std::optional<Rect> money = BoxOf("MoneyButton", 1280, 720);
  ASSERT_TRUE(money);
  UIManager::Instance->UIPopupCreatePrefabs(UIPrefabNames::Settings);
  game.RunFor(1.5f);
  const window_run::Picture picture = Shoot("overlay-settings.png");
  // The screen's balance is drawn, then the dim, then the popup's card: all of the popup above.
  const std::optional<size_t> balance = LastText("20,000");
  ASSERT_TRUE(balance);
  const std::optional<size_t> card = CardAfter(*balance, 1280, 720);
  ASSERT_TRUE(card) << "no card over the top bar";
  EXPECT_EQ(std::get<render::Quad2D>(Items()[*card]).colour.a, 1);
  EXPECT_GT(OwnColourShare(picture, *card), 0.97f);
  // The balance pill under the popup is darker than it was.
  const auto lightness = [](const window_run::Picture& p, const Rect& r) {
    float sum = 0;
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); y += 3) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); x += 3) {
        const engine::Color c = p.At(x, y);
        sum += c.r + c.g + c.b;
        ++n;
      }
    }
    return n ? sum / static_cast<float>(n) : 0;
  };
  EXPECT_LT(lightness(picture, *money), 0.7f * lightness(before, *money));
  // Only one balance shows: the popup's own bar is not drawn over the dim.
  int balances = 0;
  for (const auto& item : Items()) {
    const auto* t = std::get_if<render::Text2D>(&item);
    balances += t && t->text == "20,000";
  }
  EXPECT_EQ(balances, 1);
}

TEST_F(OverlayStackTest, APopupWithoutWordsIsACardRoundItsButtonsWithNoBlankRoom) {
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1024, 600}}) {
    SCOPED_TRACE(width);
    window.reset();
    Open(width, height);
    UIManager::Instance->UIPopupCreatePrefabs(UIPrefabNames::PopupConfirm);
    game.RunFor(1.5f);
    const window_run::Picture picture = Shoot("overlay-confirm-" + std::to_string(width) + ".png");
    const std::optional<size_t> balance = LastText("20,000");
    ASSERT_TRUE(balance);
    const std::optional<size_t> card = CardAfter(*balance, width, height, 0.03f);
    ASSERT_TRUE(card);
    const Rect r = std::get<render::Quad2D>(Items()[*card]).rect;
    EXPECT_GE(r.width, 0.4f * static_cast<float>(width) - 1);
    EXPECT_LT(r.height, 0.25f * static_cast<float>(height));
    // Centred across the window, clear of its edges.
    EXPECT_NEAR(r.x + r.width / 2, static_cast<float>(width) / 2, 2);
    EXPECT_GT(r.y, 0);
    EXPECT_LT(r.y + r.height, static_cast<float>(height));
    EXPECT_GT(OwnColourShare(picture, *card), 0.97f);
    UIManager::Instance->UIPopupDestroyPrefabTransform();
    game.RunFor(1);
  }
}

TEST_F(OverlayStackTest, TheVideoAdStandsOverTheScreenAndItsPopupWithItsCountdownShown) {
  Open(1280, 720);
  UIManager::Instance->UICreatePrefabs(UIPrefabNames::Store);
  game.RunFor(1.5f);
  UIManager::Instance->UIPopupCreatePrefabs(UIPrefabNames::PopupDailyAdLimit);
  game.RunFor(1.5f);
  auto ads = std::make_shared<ads::HouseAdClient>();
  ads->SetUserConsent(true);
  ads->LoadRewardedVideo();
  game.RunFrame();
  ads->ShowRewardedVideo();
  game.RunFor(1.2f);
  const window_run::Picture picture = Shoot("overlay-ad.png");
  const std::optional<size_t> countdown = LastText("Closes in 4");
  ASSERT_TRUE(countdown) << "the countdown is not drawn";
  const std::optional<size_t> balance = LastText("20,000");
  ASSERT_TRUE(balance);
  std::optional<size_t> card = CardAfter(*balance, 1280, 720);
  ASSERT_TRUE(card);
  // The ad's card is the last one: over the store, its bars and the popup, each dimmed.
  const std::optional<size_t> over = CardAfter(*card + 1, 1280, 720);
  ASSERT_TRUE(over) << "no card over the popup's";
  EXPECT_FALSE(CardAfter(*over + 1, 1280, 720));
  card = over;
  EXPECT_GT(*countdown, *card);
  EXPECT_GT(OwnColourShare(picture, *card), 0.97f);
  const render::Text2D& words = std::get<render::Text2D>(Items()[*countdown]);
  EXPECT_GT(window_run::ShareLike(picture, words.rect, words.colour, 0.25f), 0.02f);
}

TEST_F(OverlayStackTest, APictureBehindAWholeScreenCoversTheWindowAtEveryShape) {
  Open(1024, 600);
  ASSERT_TRUE(UILoading::Instance);
  UILoading::Instance->LoadingActive();
  game.RunFor(0.5f);
  Shoot("overlay-loading-1024.png");
  bool covered = false;
  for (const auto& item : Items()) {
    const auto* q = std::get_if<render::Quad2D>(&item);
    if (!q || (!q->picture && !q->texture && q->renderTarget.empty())) continue;
    covered = covered || (q->rect.x <= 0.5f && q->rect.y <= 0.5f && q->rect.x + q->rect.width >= 1023.5f &&
                          q->rect.y + q->rect.height >= 599.5f);
  }
  EXPECT_TRUE(covered) << "the loading picture leaves the window's edges bare";
}

}  // namespace
