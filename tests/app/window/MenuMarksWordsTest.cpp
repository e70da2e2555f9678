// What the menu screens say about their marks and controls, read from the draw list at the three
// window sizes: a day that pays nothing, the shop's camera button, the season row's arrows and
// the main menu's side column over the menu bar.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/ScreenSource.h"
#include "app/window/InterfaceDrawList.h"
#include "app/window/Theme.h"
#include "frame/UIManager.h"
#include "tests/frame/MenuStartHelpers.h"
#include "texts/LanguageManager.h"

namespace {

struct Size {
  int width, height;
};
// The first two sizes share the 16:9 shape and differ in scale alone; 1024 x 600 is a little
// narrower in shape, about 1.71 to 1, so a placing that holds at 16:9 alone fails there.
constexpr Size kSizes[] = {{1920, 1080}, {1280, 720}, {1024, 600}};

std::string At(const Size& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// Half a pixel of slack on each side absorbs rounding: against a box from 100 to 200, one from
// 99.6 to 200.4 still counts as inside.
bool Inside(const engine::Rect& in, const engine::Rect& out) {
  return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.x + in.width <= out.x + out.width + 0.5f &&
         in.y + in.height <= out.y + out.height + 0.5f;
}

// The slack works the other way here: boxes that touch, or share less than half a pixel, are
// apart. One ending at 100.4 does not overlap one starting at 100.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f && a.y < b.y + b.height - 0.5f && b.y < a.y + a.height - 0.5f;
}

struct MenuMarksWordsTest : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(menu_start::StartAccepted(game)); }

  // Builds the draw list afresh on each call and returns copies, since the items they come from
  // end with the call. Icons that are drawn as text are in the result too.
  std::vector<render::Text2D> Texts(const Size& s) const {
    std::vector<render::Item2D> items;
    list.Build(s.width, s.height, items);
    std::vector<render::Text2D> out;
    for (const render::Item2D& item : items) {
      if (const auto* t = std::get_if<render::Text2D>(&item)) out.push_back(*t);
    }
    return out;
  }
  // Takes the first box of that name that is active and not faded out. The box belongs to the
  // layout, so the caller keeps the layout in a local for as long as it uses the pointer.
  static const app::InterfaceBox* Named(const app::InterfaceLayout& layout, std::string_view name) {
    for (const app::InterfaceBox& b : layout.boxes()) {
      if (b.object->name == name && b.object->activeInHierarchy() && b.alpha > 0.05f) return &b;
    }
    return nullptr;
  }

  testing_support::GameFixture game;
  // The list holds the functions, not their results, so this one list, made before any test opens
  // its screen, still shows whatever is open at each Build or Layout.
  app::InterfaceDrawList list{app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays};
};

TEST_F(MenuMarksWordsTest, ADayThatPaysNothingSaysSoInWordsNotABareNumber) {
  UIManager::Instance->UIPopupCreatePrefabs(UIPrefabNames::DailyReward);
  game.RunFor(1.5f);
  const std::string word = LanguageManager::Instance->NoRewardText;
  // An empty entry would equal any blank text, and the count below would no longer show that a
  // word was drawn.
  ASSERT_FALSE(word.empty());
  for (const Size& s : kSizes) {
    SCOPED_TRACE(At(s));
    const app::InterfaceLayout layout = list.Layout(s.width, s.height);
    // The run's first day, which pays nothing.
    const app::InterfaceBox* day = Named(layout, "Day0");
    ASSERT_NE(day, nullptr);
    int said = 0;
    for (const render::Text2D& t : Texts(s)) {
      if (!Inside(t.rect, day->rect)) continue;
      // The comparison adds 0 or 1, so the count has to end at exactly one: a missing word and a
      // word drawn twice both fail.
      said += t.text == word;
      EXPECT_NE(t.text, "1") << "the day's number stands alone on its card";
    }
    EXPECT_EQ(said, 1);
  }
}

TEST_F(MenuMarksWordsTest, TheShopsCameraButtonSaysItsWordInItsPill) {
  UIManager::Instance->UIPopupDestroyPrefabTransform();
  UIManager::Instance->UICreatePrefabs(UIPrefabNames::CarShop);
  game.RunFor(1.5f);
  const std::string word = LanguageManager::Instance->CameraFreeText;
  ASSERT_FALSE(word.empty());
  for (const Size& s : kSizes) {
    SCOPED_TRACE(At(s));
    const app::InterfaceLayout layout = list.Layout(s.width, s.height);
    const app::InterfaceBox* button = Named(layout, "CameraFreeButton");
    ASSERT_NE(button, nullptr);
    int said = 0;
    // The same word elsewhere on the screen does not count: the text's whole box must lie in the
    // button's.
    for (const render::Text2D& t : Texts(s)) said += t.text == word && Inside(t.rect, button->rect);
    EXPECT_EQ(said, 1);
  }
}

TEST_F(MenuMarksWordsTest, TheSeasonArrowsStandAtTheRowsEndsAndTheSideColumnClearsTheMenuBar) {
  UIManager::Instance->UIPopupDestroyPrefabTransform();
  UIManager::Instance->UICreatePrefabs(UIPrefabNames::SelectCareerMode);
  game.RunFor(1.5f);
  for (const Size& s : kSizes) {
    SCOPED_TRACE(At(s));
    const app::InterfaceLayout layout = list.Layout(s.width, s.height);
    const app::InterfaceBox* card = Named(layout, "SeasonCard");
    const app::InterfaceBox* next = Named(layout, "NextButton");
    ASSERT_TRUE(card && next);
    // Right of the shown card and of the seasons drawn beside it, inside the window.
    EXPECT_GT(next->rect.x, card->rect.x + card->rect.width + card->rect.width * 0.6f);
    EXPECT_TRUE(Inside(next->rect, {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)}));
  }
  UIManager::Instance->UICreatePrefabs(UIPrefabNames::MainMenu);
  game.RunFor(1.5f);
  for (const Size& s : kSizes) {
    SCOPED_TRACE(At(s));
    const app::InterfaceLayout layout = list.Layout(s.width, s.height);
    const app::InterfaceBox* bar = Named(layout, "Bottom");
    const app::InterfaceBox* last = Named(layout, "DiscordButton");
    ASSERT_TRUE(bar && last);
    // The disc's box holds its word under it: a gap of the backings' pad above the bar.
    EXPECT_LE(last->rect.y + last->rect.height, bar->rect.y - app::theme::Sizes().backingPad * last->canvasScale + 1);
    EXPECT_FALSE(Overlap(last->rect, bar->rect));
  }
}

}  // namespace
