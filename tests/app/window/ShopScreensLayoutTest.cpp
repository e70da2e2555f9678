// The shop, the garage, the buy question, the skins, the avatars and the daily calendar as the
// window lays them at the three window sizes: chips that hold their words, a buy card sized to
// what it says, strips as wide as their tiles, marks clear of what they mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScreenSource.h"
#include "app/window/DayCards.h"
#include "app/window/InterfaceLayout.h"
#include "frame/UIManager.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "tests/frame/MenuStartHelpers.h"

namespace {

// Puts the running game into a state, either by creating a prefab through the UI manager or by
// pressing buttons, then lays that same state out at each size and checks the resulting
// rectangles. The free functions find boxes by object name or by parent and compare rectangles
// with half a pixel of slack; the fixture owns the game and the steps the tests share. Game time
// has to run after a press or a created prefab and before the layout is built. Limits multiplied
// by canvasScale grow and shrink with the interface, while bare numbers are window pixels.
struct Size {
  int width, height;
};
// The first two are both 16:9; 1024x600 is a little squarer, about 1.71, so it is not just a
// smaller copy of the others.
constexpr Size kSizes[] = {{1920, 1080}, {1280, 720}, {1024, 600}};

// Reads the screens, popups and overlays current at the call, so the game must already be in the
// state under test. The size is only an argument, which lets one game state be laid out several
// times.
app::InterfaceLayout Layout(const Size& s) {
  return app::InterfaceLayout(app::CurrentScreens(), app::CurrentPopups(), app::CurrentOverlays(), s.width, s.height);
}

// Keeps the order of boxes() and skips objects that are inactive in the hierarchy. The pointers
// lead into the layout's own boxes, so the layout must be a named object that outlives them, not a
// temporary.
std::vector<const app::InterfaceBox*> AllNamed(const app::InterfaceLayout& layout, std::string_view name) {
  std::vector<const app::InterfaceBox*> out;
  for (const app::InterfaceBox& b : layout.boxes()) {
    if (b.object->name == name && b.object->activeInHierarchy()) out.push_back(&b);
  }
  return out;
}

// Where several active objects share the name, the first in box order wins; null when there is
// none.
const app::InterfaceBox* Named(const app::InterfaceLayout& layout, std::string_view name) {
  const auto all = AllNamed(layout, name);
  return all.empty() ? nullptr : all.front();
}

// Looks at direct children only, matching the parent by the address of its transform. Unlike Named
// it does not skip inactive objects, so a caller that cares must check that itself.
const app::InterfaceBox* ChildNamed(const app::InterfaceLayout& layout, const app::InterfaceBox& of, std::string_view name) {
  for (const app::InterfaceBox& b : layout.boxes()) {
    const engine::Transform* parent = b.object->transform().parent();
    if (parent == &of.object->transform() && b.object->name == name) return &b;
  }
  return nullptr;
}

// Rectangles that touch, or intrude by no more than half a pixel, do not count as overlapping.
// With a spanning x 0 to 100, a b starting at 99.6 is clear (99.6 is not below 99.5), while one
// starting at 99 overlaps if their heights meet too.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f && a.y < b.y + b.height - 0.5f && b.y < a.y + a.height - 0.5f;
}

// Each edge may stick out by up to half a pixel, so rounding in the layout does not fail a check.
bool Inside(const engine::Rect& in, const engine::Rect& out) {
  return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.x + in.width <= out.x + out.width + 0.5f &&
         in.y + in.height <= out.y + out.height + 0.5f;
}

// Rich text tags are stripped so that a measurement counts only the words; an object without a
// Text gives an empty string.
std::string Words(const app::InterfaceBox& b) {
  const auto* t = b.object->GetComponent<ui::Text>();
  return t ? ui::StripRichText(t->text) : std::string();
}

struct ShopScreensLayoutTest : ::testing::Test {
  // A fatal failure here keeps the test body from running, so no test works on a game that did not
  // start.
  void SetUp() override { ASSERT_TRUE(menu_start::StartAccepted(game)); }

  // Popups go first because Layout includes them: one left open would add its boxes, and Named
  // might find those instead.
  void Open(UIPrefabNames screen) {
    UIManager::Instance->UIPopupDestroyPrefabTransform();
    UIManager::Instance->UICreatePrefabs(screen);
    game.RunFor(1.5f);
  }

  // Each chip of the row holds its word whole at the row's one size, none over another.
  void ExpectChipsHoldTheirWords(std::string_view row, std::string_view word) {
    for (const Size& size : kSizes) {
      SCOPED_TRACE(std::to_string(size.width));
      const app::InterfaceLayout layout = Layout(size);
      const app::InterfaceBox* list = Named(layout, row);
      // A fatal assertion in this helper returns from the helper only; the calling test carries on
      // with its own checks.
      ASSERT_NE(list, nullptr);
      std::vector<const app::InterfaceBox*> chips;
      // Negative means no chip seen yet. The first chip sets the row's size for this window, and
      // the others are held to it.
      float pixels = -1;
      for (const app::InterfaceBox* text : AllNamed(layout, word)) {
        const engine::Transform* chip = text->object->transform().parent();
        // The text must be a grandchild of the row: text, chip, row. Texts of the same name
        // elsewhere on the screen are passed over.
        if (!chip || chip->parent() != &list->object->transform()) continue;
        const app::InterfaceBox* box = layout.Find(chip->gameObject());
        ASSERT_NE(box, nullptr);
        // The size after scaling, raised to the smallest size text is drawn at, so a chip is
        // judged by what appears and not by its nominal font size.
        const float drawn = std::max(static_cast<float>(text->object->GetComponent<ui::Text>()->fontSize) * text->scale, app::kMinTextPixels);
        if (pixels < 0) pixels = drawn;
        EXPECT_NEAR(drawn, pixels, 0.01f) << Words(*text) << ": the row is not at one size";
        // Measured a little large, as the bold face runs wider than the estimate.
        EXPECT_LE(app::MeasureText(Words(*text), drawn * 1.05f, 0).x, box->rect.width) << Words(*text) << " is cut";
        // The floor shrinks with narrow windows and is capped at 16: 12.8 pixels at 1024 wide, 16
        // at 1280, and still 16 at 1920.
        EXPECT_GE(drawn, std::min(16.0f * size.width / 1280, 16.0f)) << "chip labels under the label size";
        // Compares with the chips gathered so far and adds this one afterwards, so each pair is
        // checked once and no chip against itself.
        for (const app::InterfaceBox* other : chips) {
          EXPECT_FALSE(Overlap(other->rect, box->rect)) << Words(*text);
        }
        chips.push_back(box);
      }
      // Without a minimum count, a row whose chips were not found would pass, as the loop would
      // have checked nothing.
      EXPECT_GE(chips.size(), 6u);
    }
  }

  // GoogleTest builds a new fixture for each test, so each has its own game object.
  testing_support::GameFixture game;
};

TEST_F(ShopScreensLayoutTest, TheShopsChipsHoldTheirWordsAtOneSize) {
  Open(UIPrefabNames::CarShop);
  ExpectChipsHoldTheirWords("UIVehicleCategoryListParent", "VehicleCategoryText");
  // The arrows stand clear of the row at its ends.
  for (const Size& size : kSizes) {
    const app::InterfaceLayout layout = Layout(size);
    const app::InterfaceBox* row = Named(layout, "UIVehicleCategoryListParent");
    ASSERT_NE(row, nullptr);
    for (std::string_view arrow : {"CategoryPreviousButton", "CategoryNextButton"}) {
      const app::InterfaceBox* b = Named(layout, arrow);
      ASSERT_NE(b, nullptr);
      EXPECT_FALSE(Overlap(b->rect, row->rect)) << arrow << " at " << size.width;
      // An arrow pushed off the window would also be clear of the row, so its place in the window
      // is checked as well.
      EXPECT_TRUE(Inside(b->rect, {0, 0, static_cast<float>(size.width), static_cast<float>(size.height)})) << arrow;
    }
  }
}

TEST_F(ShopScreensLayoutTest, TheSkinsChipsHoldTheirWordsAndBuyStandsOnTheTilesPanel) {
  // Each button is looked up on the screen current at that moment, so the game runs after each
  // press before the next lookup.
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "GarageButton"));
  game.RunFor(2);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "CustomizeButton"));
  game.RunFor(2);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "SkinsButton"));
  game.RunFor(2);
  ExpectChipsHoldTheirWords("UISkinCategoryListParent", "ModificationSkinNameText");
  // A skin not owned chosen: its BUY shows.
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "Skin_GoldColor13Paint"));
  game.RunFor(1);
  // BUY stands in the window, on the tiles' panel at its right end, not over the tiles.
  for (const Size& size : kSizes) {
    const app::InterfaceLayout layout = Layout(size);
    const app::InterfaceBox* strip = Named(layout, "SkinListsParent");
    const app::InterfaceBox* buy = Named(layout, "BuyButton");
    ASSERT_TRUE(strip && buy);
    EXPECT_FALSE(Overlap(buy->rect, strip->rect)) << size.width;
    EXPECT_TRUE(Inside(buy->rect, {0, 0, static_cast<float>(size.width), static_cast<float>(size.height)})) << size.width;
    EXPECT_GE(buy->rect.height, 56 * buy->canvasScale) << "BUY is a small pill at " << size.width;
    // y grows downward, so foot is BUY's lower edge. The panel is taken to end 20 scaled units
    // right of the strip: at scale 1 with the strip ending at x 1000, panelRight is 1020 and BUY's
    // right edge must fall between 996 and 1021.
    const float s = buy->canvasScale, foot = buy->rect.y + buy->rect.height, panelRight = strip->rect.x + strip->rect.width + 20 * s;
    EXPECT_LE(foot, strip->rect.y) << size.width;
    EXPECT_GE(foot, strip->rect.y - 48 * s) << "BUY stands away from the tiles' panel at " << size.width;
    EXPECT_LE(buy->rect.x + buy->rect.width, panelRight + 1) << size.width;
    EXPECT_GE(buy->rect.x + buy->rect.width, panelRight - 24 * s) << size.width;
  }
}

TEST_F(ShopScreensLayoutTest, TheGaragesStripIsAsWideAsItsCarsAndTheShopsColumnEndsAtAWholeCard) {
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "GarageButton"));
  game.RunFor(3);
  for (const Size& size : kSizes) {
    const app::InterfaceLayout layout = Layout(size);
    const app::InterfaceBox* strip = Named(layout, "VehicleListsParent");
    ASSERT_NE(strip, nullptr);
    float cars = 0;
    for (const app::InterfaceBox& b : layout.boxes()) {
      if (b.object->transform().parent() == &strip->object->transform() && b.object->activeInHierarchy()) cars += b.rect.width;
    }
    ASSERT_GT(cars, 0);
    // Leaves a fifth over for gaps and margins: cars adding up to 500 pixels allow a strip of
    // about 600.
    EXPECT_LE(strip->rect.width, cars * 1.2f) << "the strip is mostly empty at " << size.width;
    EXPECT_NEAR(strip->rect.x + strip->rect.width / 2, size.width / 2.0f, 2) << size.width;
  }
  Open(UIPrefabNames::CarShop);
  for (const Size& size : kSizes) {
    const app::InterfaceLayout layout = Layout(size);
    // The shop's column has the same object name as the garage's strip, so this finds the column
    // only because the shop was opened in between.
    const app::InterfaceBox* column = Named(layout, "VehicleListsParent");
    ASSERT_NE(column, nullptr);
    int cut = 0;
    for (const app::InterfaceBox& b : layout.boxes()) {
      if (b.object->transform().parent() != &column->object->transform() || !b.object->activeInHierarchy()) continue;
      const float top = b.rect.y, bottom = b.rect.y + b.rect.height, foot = column->rect.y + column->rect.height;
      // Counts a card that starts above the foot and ends below it. With the foot at 500, a card
      // from 450 to 550 counts, while one from 500 to 600 lies wholly past the foot and does not.
      cut += top < foot - 0.5f && bottom > foot + 0.5f;
    }
    EXPECT_EQ(cut, 0) << "a card is cut by the column's foot at " << size.width;
    // The row of actions stands clear of the column.
    for (std::string_view button : {"PlayButton", "CustomizeButton", "EngineStartStopButton"}) {
      // A button that is not active on this screen is skipped, not treated as a failure.
      if (const app::InterfaceBox* b = Named(layout, button)) {
        EXPECT_FALSE(Overlap(b->rect, column->rect)) << button << " at " << size.width;
      }
    }
  }
}

TEST_F(ShopScreensLayoutTest, TheBuyQuestionIsOneCardOfTheQuestionAndTwoFullSizePills) {
  Open(UIPrefabNames::CarShop);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "NextVehicleButton"));
  game.RunFor(1);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "BuyButton"));
  game.RunFor(1.5f);
  for (const Size& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width));
    const app::InterfaceLayout layout = Layout(size);
    const app::InterfaceBox* title = Named(layout, "HeaderText");
    const app::InterfaceBox* question = Named(layout, "DescriptionText");
    const app::InterfaceBox* accept = Named(layout, "AcceptButton");
    const app::InterfaceBox* decline = Named(layout, "DeclineButton");
    ASSERT_TRUE(title && question && accept && decline);
    const float s = question->canvasScale;
    // The height of one drawn line. The limit of 2.5 lines below leaves room for a question
    // wrapped onto two: with 20 pixel text the box may be 50 high.
    const float line = app::DrawnPixels(static_cast<float>(question->object->GetComponent<ui::Text>()->fontSize), question->scale);
    // The question takes the lines it needs, right under the title; the pills right under it.
    EXPECT_LE(question->rect.height, line * 2.5f) << "an empty band under the question";
    EXPECT_LE(question->rect.y - (title->rect.y + title->rect.height), 20 * s);
    EXPECT_LE(accept->rect.y - (question->rect.y + question->rect.height), 48 * s);
    // Two pills of one size side by side, the step back at the left, each holding its word.
    EXPECT_NEAR(accept->rect.width, decline->rect.width, 0.5f);
    EXPECT_NEAR(accept->rect.y, decline->rect.y, 0.5f);
    EXPECT_GE(accept->rect.height, 56 * s) << "tiny pills";
    // Strictly less, so the pills may not even touch, and decline must be the left one.
    EXPECT_LT(decline->rect.x + decline->rect.width, accept->rect.x);
    for (const app::InterfaceBox* pill : {accept, decline}) {
      for (const app::InterfaceBox& b : layout.boxes()) {
        if (b.object->transform().parent() == &pill->object->transform()) {
          EXPECT_TRUE(Inside(b.rect, pill->rect)) << b.object->name;
        }
      }
    }
  }
}

TEST_F(ShopScreensLayoutTest, TheChosenAvatarsTickStandsClearOfItsFaceInsideItsTile) {
  Open(UIPrefabNames::UIPlayerProfileAvatar);
  for (const Size& size : kSizes) {
    const app::InterfaceLayout layout = Layout(size);
    const auto marks = AllNamed(layout, "SelectedMark");
    // AllNamed returns active marks only, so this requires exactly one avatar to show as chosen.
    ASSERT_EQ(marks.size(), 1u) << size.width;
    // The tile is reached upward from its mark, so the test need not know which avatar is chosen.
    const app::InterfaceBox* tile = layout.Find(marks[0]->object->transform().parent()->gameObject());
    ASSERT_NE(tile, nullptr);
    const app::InterfaceBox* face = ChildNamed(layout, *tile, "AvatarPicture");
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(Inside(marks[0]->rect, tile->rect)) << size.width;
    // The face is a disc in its box: the mark's middle lies outside it by most of the mark's size.
    const float cx = face->rect.x + face->rect.width / 2, cy = face->rect.y + face->rect.height / 2;
    const float mx = marks[0]->rect.x + marks[0]->rect.width / 2, my = marks[0]->rect.y + marks[0]->rect.height / 2;
    // Half the face's width is the disc's radius. For a face 100 wide and a mark 20 wide, the
    // centres must be at least 50 + 6 = 56 pixels apart.
    EXPECT_GE(std::hypot(mx - cx, my - cy), face->rect.width / 2 + marks[0]->rect.width * 0.3f) << size.width;
  }
}

TEST_F(ShopScreensLayoutTest, ADailyCarDaysRenderStandsClearOfItsWordsAndMark) {
  // Created as a popup over the current screen, not through Open, which would clear popups and
  // create a screen.
  UIManager::Instance->UIPopupCreatePrefabs(UIPrefabNames::DailyReward);
  game.RunFor(1.5f);
  for (const Size& size : kSizes) {
    const app::InterfaceLayout layout = Layout(size);
    int carDays = 0;
    for (std::string_view day : {"Day7", "Day13"}) {
      const app::InterfaceBox* card = Named(layout, day);
      ASSERT_NE(card, nullptr);
      ++carDays;
      // The figure may be missing altogether; if there is one, it must be practically transparent.
      const app::InterfaceBox* figure = ChildNamed(layout, *card, "DayPriceText");
      if (figure) {
        EXPECT_LE(figure->alpha, 0.05f) << day << " shows a money figure beside its car at " << size.width;
      }
      const engine::Rect slot = app::DayCarSlot(card->rect);
      for (const app::InterfaceBox& b : layout.boxes()) {
        // Only the card's visible direct children matter; the alpha limit matches the one used for
        // the figure above, so a faded-out figure is not tested against the car.
        if (b.object->transform().parent() != &card->object->transform() || b.alpha <= 0.05f || !b.object->activeInHierarchy()) continue;
        EXPECT_TRUE(Inside(b.rect, card->rect)) << day << " " << b.object->name << " at " << size.width;
        // rfind with position 0 is a prefix test, so any name beginning with DayLabel matches; the
        // other names must match exactly.
        if (b.object->name.rfind("DayLabel", 0) == 0 || b.object->name == "DayCurrency" || b.object->name == "DayPriceText" ||
            b.object->name == "DayLockCheckBG") {
          // The words' own line, not their whole box.
          const float pixels = app::DrawnPixels(static_cast<float>(b.object->GetComponent<ui::Text>() ? b.object->GetComponent<ui::Text>()->fontSize : 0), b.scale);
          // Takes the words as one line centred vertically in the box: a box at y 100, 60 high,
          // with 20 pixel text gives a line from 120 to 140. The empty part of a tall text box may
          // therefore reach into the car's slot.
          const engine::Rect line{b.rect.x, b.rect.y + (b.rect.height - pixels) / 2, b.rect.width, pixels};
          EXPECT_FALSE(Overlap(slot, b.object->GetComponent<ui::Text>() ? line : b.rect)) << day << " " << b.object->name << " at " << size.width;
        }
      }
    }
    EXPECT_EQ(carDays, 2);
  }
}

}  // namespace
