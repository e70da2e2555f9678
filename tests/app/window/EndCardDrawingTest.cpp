// The end screens as the window draws them: a banner's ribbon clear of the end card at each
// window size, the continue offer's question and the seconds it counts down, and the triple
// reward as a compact offer with its video as a green pill.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/ScreenSource.h"
#include "app/window/InterfaceDrawList.h"
#include "app/window/Theme.h"
#include "driving/UIGameEnd.h"
#include "driving/UIPopupGameEndContinue.h"
#include "frame/NotificationManager.h"
#include "frame/UIManager.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/ShownScreens.h"

namespace {

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{1280, 720}, {1920, 1080}, {1024, 600}};

struct EndCardDrawingTest : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(menu_start::StartAccepted(game)); }

  std::vector<render::Text2D> Texts(int width = 1280, int height = 720) const {
    std::vector<render::Item2D> items;
    list.Build(width, height, items);
    std::vector<render::Text2D> out;
    for (const auto& item : items) {
      if (const auto* t = std::get_if<render::Text2D>(&item)) out.push_back(*t);
    }
    return out;
  }
  const render::Text2D* Drawn(const std::vector<render::Text2D>& texts, const std::string& words) const {
    for (const render::Text2D& t : texts) {
      const bool shadow = t.colour.r < 0.05f && t.colour.g < 0.05f && t.colour.b < 0.05f && t.colour.a < 0.9f;
      if (t.text == words && !shadow) return &t;
    }
    return nullptr;
  }

  testing_support::GameFixture game;
  app::InterfaceDrawList list{app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays};
};

TEST_F(EndCardDrawingTest, ABannersRibbonStandsClearOfTheEndCardAtEachSize) {
  UIManager::Instance->UICreatePrefabs(UIPrefabNames::GameEnd);
  ASSERT_TRUE(NotificationManager::Instance);
  NotificationManager::Instance->ShowNotification(NotificationType::Badge, 1, "Congratulations", "First car", 3);
  game.RunFor(1);
  ASSERT_NE(testing_support::ShownScreen<UIGameEnd>(), nullptr);
  for (const Size& s : kSizes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    const app::InterfaceLayout layout = list.Layout(s.width, s.height);
    std::optional<engine::Rect> ribbon, card;
    for (const app::InterfaceBox& b : layout.boxes()) {
      if (app::theme::IsRibbon(*b.object) && b.alpha > 0.05f) ribbon = b.rect;
      if (b.screenRoot && b.card && b.object->GetComponent<UIGameEnd>()) card = b.card;
    }
    ASSERT_TRUE(ribbon && card);
    const float scale = static_cast<float>(s.height) / 1080;
    EXPECT_LE(ribbon->x + ribbon->width, card->x - 16 * scale) << "the ribbon butts into the card";
    EXPECT_GE(ribbon->x, 0);
  }
}

TEST_F(EndCardDrawingTest, TheContinueOfferTitlesItsQuestionAndCountsItsSecondsDown) {
  UIManager::Instance->UIPopupCreatePrefabs(UIPrefabNames::UIPopupGameEndContinue);
  game.RunFor(0.2f);
  auto* popup = testing_support::ShownScreen<UIPopupGameEndContinue>();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->ContinueText, nullptr);
  std::vector<render::Text2D> texts = Texts();
  const render::Text2D* question = Drawn(texts, popup->ContinueText->text);
  ASSERT_NE(question, nullptr);
  EXPECT_TRUE(question->bold);
  // The card's heading under the result: larger than a label (17 px at 1280 x 720), smaller
  // than the result's title.
  ASSERT_NE(popup->FailText, nullptr);
  const render::Text2D* result = Drawn(texts, popup->FailText->text);
  ASSERT_NE(result, nullptr);
  EXPECT_GE(question->fontSize, 21.0f);
  EXPECT_LT(question->fontSize, result->fontSize);
  // The figure just after the bar's right end, on its line.
  auto figure = [&](const std::vector<render::Text2D>& drawn) -> const render::Text2D* {
    const app::InterfaceLayout layout = list.Layout(1280, 720);
    const app::InterfaceBox* bar = layout.Find(popup->TimerSlider->gameObject());
    if (!bar) return nullptr;
    for (const render::Text2D& t : drawn) {
      const float middle = t.rect.y + t.rect.height / 2, barMiddle = bar->rect.y + bar->rect.height / 2;
      if (!t.icon && t.rect.x >= bar->rect.x + bar->rect.width && t.rect.x < bar->rect.x + bar->rect.width + 80 &&
          std::abs(middle - barMiddle) < 12) {
        return &t;
      }
    }
    return nullptr;
  };
  const render::Text2D* seconds = figure(texts);
  ASSERT_NE(seconds, nullptr) << "the bar says how long is left";
  EXPECT_EQ(seconds->text, "3");
  EXPECT_GE(seconds->fontSize, 16.0f);
  game.RunFor(1.2f);
  texts = Texts();
  ASSERT_NE(figure(texts), nullptr);
  EXPECT_EQ(figure(texts)->text, "2");
  // Counted down: the decline shows, and no figure is left beside the full bar.
  game.RunFor(2.5f);
  EXPECT_EQ(figure(Texts()), nullptr);
  EXPECT_TRUE(popup->NoThanksButtonGameobject->activeInHierarchy());
}

TEST_F(EndCardDrawingTest, TheTripleRewardIsACompactOfferWithItsVideoAsAGreenPill) {
  UIManager::Instance->UICreatePrefabs(UIPrefabNames::GameEnd);
  game.RunFor(1);
  auto* end = testing_support::ShownScreen<UIGameEnd>();
  ASSERT_NE(end, nullptr);
  ASSERT_TRUE(end->GreenBGWatchAds && end->GreenBGWatchAds->activeInHierarchy());
  const engine::Color money = app::theme::Colour(app::theme::Role::Money);
  auto green = [&money](const engine::Color& c) {
    return std::abs(c.r - money.r) < 0.02f && std::abs(c.g - money.g) < 0.02f && std::abs(c.b - money.b) < 0.02f && c.a > 0.9f;
  };
  auto inside = [](const engine::Rect& outer, const engine::Rect& r) {
    return r.x >= outer.x - 0.5f && r.y >= outer.y - 0.5f && r.x + r.width <= outer.x + outer.width + 0.5f &&
           r.y + r.height <= outer.y + outer.height + 0.5f;
  };
  for (const Size& s : kSizes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    const app::InterfaceLayout layout = list.Layout(s.width, s.height);
    const app::InterfaceBox* offer = layout.Find(*end->GreenBGWatchAds);
    ASSERT_NE(offer, nullptr);
    std::vector<render::Item2D> items;
    list.Build(s.width, s.height, items);
    std::vector<render::Text2D> texts;
    std::vector<engine::Rect> greens;
    for (const auto& item : items) {
      if (const auto* t = std::get_if<render::Text2D>(&item)) texts.push_back(*t);
      const auto* q = std::get_if<render::Quad2D>(&item);
      if (q && q->softness <= 0 && green(q->colour) && inside(offer->rect, q->rect)) greens.push_back(q->rect);
    }
    // The section is the card's, not a green slab: the green is a pill holding the video's words.
    for (const engine::Rect& g : greens) EXPECT_LT(g.width, offer->rect.width * 0.6f);
    // The offer's own words (the rewards above may show the same figure).
    auto onOffer = [&](const std::string& words) -> const render::Text2D* {
      for (const render::Text2D& t : texts) {
        if (t.text == words && !t.icon && inside(offer->rect, t.rect) && t.colour.a > 0.9f) return &t;
      }
      return nullptr;
    };
    const render::Text2D* watch = onOffer(end->WatchADSText->text);
    const render::Text2D* amount = onOffer(end->TotalEarnText->text);
    const render::Text2D* headline = onOffer(end->X3NowText->text);
    ASSERT_TRUE(watch && amount && headline);
    const engine::Rect* pill = nullptr;
    for (const engine::Rect& g : greens) {
      if (g.width > g.height * 2 && inside(g, watch->rect)) pill = &g;
    }
    ASSERT_NE(pill, nullptr) << "the video's words on a green pill";
    // What it pays at the left of the pill, under the headline, with the money's coin after it.
    EXPECT_LT(amount->rect.x + amount->rect.width, pill->x);
    EXPECT_LT(headline->rect.x + headline->rect.width, pill->x + 1);
    EXPECT_GT(amount->rect.y, headline->rect.y);
    bool coin = false;
    for (const engine::Rect& g : greens) {
      coin = coin || (std::abs(g.width - g.height) < 0.5f && g.x >= amount->rect.x && g.x < pill->x &&
                      std::abs(g.y + g.height / 2 - (amount->rect.y + amount->rect.height / 2)) < 2);
    }
    EXPECT_TRUE(coin);
    if (s.width == 1280) {
      EXPECT_GE(watch->fontSize, 17.0f);
      EXPECT_GE(amount->fontSize, 17.0f);
    }
    // The words that say "3X" again are not strung across it.
    EXPECT_EQ(Drawn(texts, end->FoldYourText->text), nullptr);
    EXPECT_EQ(Drawn(texts, end->X3Text->text), nullptr);
  }
}

}  // namespace
