// What the window writes on the menu screens beyond the tree's own texts: the seasons beside
// the shown one, and each badge's count, reward and mark, read from the draw list.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/ScreenSource.h"
#include "app/window/InterfaceDrawList.h"
#include "app/window/Theme.h"
#include "frame/UIManager.h"
#include "platform/ui/ScreenReader.h"
#include "services/AchievementManager.h"
#include "tests/frame/MenuStartHelpers.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct MenuCardsTest : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(menu_start::StartAccepted(game)); }

  void Open(UIPrefabNames id) {
    UIManager::Instance->UIPopupDestroyPrefabTransform();
    UIManager::Instance->UICreatePrefabs(id);
    game.RunFor(1.5f);
  }
  std::vector<render::Text2D> Texts() const {
    std::vector<render::Item2D> items;
    list.Build(kWidth, kHeight, items);
    std::vector<render::Text2D> out;
    for (const auto& item : items) {
      if (const auto* t = std::get_if<render::Text2D>(&item)) out.push_back(*t);
    }
    return out;
  }
  // The middle of the drawn texts that say exactly `text` (a light text's dark shadow aside).
  std::vector<float> XsOf(const std::string& text) const {
    std::vector<float> xs;
    for (const render::Text2D& t : Texts()) {
      const bool shadow = t.colour.r < 0.05f && t.colour.g < 0.05f && t.colour.b < 0.05f;
      if (t.text == text && !shadow) xs.push_back(t.rect.x + t.rect.width / 2);
    }
    return xs;
  }
  engine::Rect BoxOf(const std::string& name) const {
    const app::InterfaceLayout layout = list.Layout(kWidth, kHeight);
    for (const app::InterfaceBox& b : layout.boxes()) {
      if (b.object->name == name) return b.rect;
    }
    ADD_FAILURE() << "no box " << name;
    return {};
  }

  testing_support::GameFixture game;
  app::InterfaceDrawList list{app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays};
};

TEST_F(MenuCardsTest, TheSeasonsStandInARowRoundTheShownOne) {
  Open(UIPrefabNames::SelectCareerMode);
  const engine::Rect card = BoxOf("SeasonCard");
  const float middle = card.x + card.width / 2;
  // The first season shown: the next two to its right, none to its left; each season once.
  ASSERT_EQ(XsOf("SEASON 1").size(), 1u);
  EXPECT_NEAR(XsOf("SEASON 1")[0], middle, card.width / 4) << "the shown season is the tree's own card";
  ASSERT_EQ(XsOf("SEASON 2").size(), 1u);
  ASSERT_EQ(XsOf("SEASON 3").size(), 1u);
  EXPECT_GT(XsOf("SEASON 2")[0], card.x + card.width);
  EXPECT_GT(XsOf("SEASON 3")[0], XsOf("SEASON 2")[0]);
  EXPECT_TRUE(XsOf("SEASON 4").empty());
  // The row, not the shown card, stands in the window's middle: as much room left as right.
  const float scale = card.width / 400, sideHalf = 145 * scale;
  EXPECT_NEAR(card.x, kWidth - (XsOf("SEASON 3")[0] + sideHalf), 4 * scale) << "no empty half beside the row";

  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "NextButton"));
  game.RunFor(0.5f);
  const engine::Rect next = BoxOf("SeasonCard");
  ASSERT_EQ(XsOf("SEASON 1").size(), 1u);
  EXPECT_LT(XsOf("SEASON 1")[0], next.x);
  ASSERT_EQ(XsOf("SEASON 2").size(), 1u);
  EXPECT_NEAR(XsOf("SEASON 2")[0], next.x + next.width / 2, next.width / 4);
  ASSERT_EQ(XsOf("SEASON 4").size(), 1u);
  EXPECT_GT(XsOf("SEASON 4")[0], next.x + next.width);
  // Seasons beyond the player's carry the padlock; reached ones their rewards.
  int locks = 0;
  for (const render::Text2D& t : Texts()) locks += t.icon && t.text == app::theme::Glyph(app::theme::icon::kLock);
  EXPECT_GE(locks, 2);
  EXPECT_FALSE(XsOf("100").empty()) << "a further season's gold";
}

TEST_F(MenuCardsTest, EachBadgeCardShowsItsCountItsRewardAndWhetherItIsDone) {
  auto& list = AchievementManager::Instance->currentAchievementDataset.achievements;
  for (Achievements& a : list) {
    if (a.achievementsID == AchievementsID::BadgeEnthusiastic) {
      a.AchievementCurrentCounter = a.AchievementTargetCounter;
      a.isCompleted = true;
    }
  }
  Open(UIPrefabNames::UIAchievements);
  const engine::Rect master = BoxOf("BadgeMasterDriver"), done = BoxOf("BadgeEnthusiastic");
  auto inside = [](const render::Text2D& t, const engine::Rect& r) {
    const float x = t.rect.x + t.rect.width / 2, y = t.rect.y + t.rect.height / 2;
    return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
  };
  bool count = false, reward = false, tick = false, tickOnOther = false;
  const std::string check = app::theme::Glyph(app::theme::icon::kCheck);
  for (const render::Text2D& t : Texts()) {
    count = count || (t.text == "0/10" && inside(t, master));
    reward = reward || (t.text == "2,500" && inside(t, done));
    tick = tick || (t.icon && t.text == check && inside(t, done));
    tickOnOther = tickOnOther || (t.icon && t.text == check && inside(t, master));
  }
  EXPECT_TRUE(count);
  EXPECT_TRUE(reward);
  EXPECT_TRUE(tick) << "a completed badge is marked";
  EXPECT_FALSE(tickOnOther);
}

}  // namespace
