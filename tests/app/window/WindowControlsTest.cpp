// One set of controls at every window size, read from the draw list: popups stand clear of the
// screen's bars, a row of buttons shows all its words or none, and back and close are one round
// button everywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/ScreenSource.h"
#include "app/window/InterfaceDrawList.h"
#include "app/window/Theme.h"
#include "frame/UIManager.h"
#include "frame/UIPopupConfirm.h"
#include "platform/engine/EnumName.h"
#include "platform/ui/Button.h"
#include "tests/frame/MenuStartHelpers.h"
#include "texts/LanguageManager.h"

namespace {

// Checks the interface at several window sizes by joining two readings of the same screen: layout
// boxes, which tie a game object to a rectangle, and drawn items, which carry the words and
// shapes. The two are matched by position: a word belongs to a button when the word's centre lies
// in the button's box. The fixture starts the game, then a test opens a screen, puts a popup over
// it if it needs one, and only then asks the list for the layout and the items. Both readings must
// be taken for the same size, or their rectangles can't be compared.
struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{1920, 1080}, {1280, 720}, {1024, 600}};

// Labels a size in traces and fault lines, so {1280, 720} reads as 1280x720.
std::string At(const Size& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// Climbs from the object's parent to the root and compares addresses, so an object is not below
// itself, and two objects that share a name are never mixed up.
bool Below(const engine::GameObject& o, const engine::GameObject& above) {
  for (const engine::Transform* t = o.transform().parent(); t; t = t->parent()) {
    if (&t->gameObject() == &above) return true;
  }
  return false;
}

// All four edges count as inside, so a point on the border shared by two touching boxes belongs to
// both.
bool Inside(const engine::Rect& r, float x, float y) { return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height; }

struct WindowControlsTest : ::testing::Test {
  // A fatal failure here keeps the test body from running, so the tests can rely on a started
  // game.
  void SetUp() override { ASSERT_TRUE(menu_start::StartAccepted(game)); }

  void OpenScreen(UIPrefabNames id) {
    // Popups go first: the tests open one popup after another, and each pass must begin from a
    // bare screen.
    UIManager::Instance->UIPopupDestroyPrefabTransform();
    UIManager::Instance->UICreatePrefabs(id);
    // Game time has to pass before anything is measured, so that the layout is read after the
    // opening and not in its first frame.
    game.RunFor(1.5f);
  }
  // A popup over the main menu; the confirm and one-button popups written as their callers do.
  void OpenPopup(UIPrefabNames id) {
    UIManager& ui = *UIManager::Instance;
    // These two popups come from their own create calls and get their texts from the caller, so
    // the helper fills them in. The others open by their id alone.
    if (id == UIPrefabNames::PopupConfirm || id == UIPrefabNames::UIPopupOneAccept) {
      engine::GameObject* opened = id == UIPrefabNames::PopupConfirm ? ui.PopupConfirmCreate() : ui.PopupOneAcceptCreate();
      auto* popup = opened ? opened->GetComponent<UIPopupConfirm>() : nullptr;
      // A failed assertion here returns from this helper only, before the wait at its end; the
      // calling test is marked as failed but runs on.
      ASSERT_TRUE(popup && popup->HeaderText && popup->DescriptionText);
      popup->HeaderText->text = LanguageManager::Instance->WarningText;
      popup->DescriptionText->text = LanguageManager::Instance->PopupColorResetToDecalText;
    } else {
      ui.UIPopupCreatePrefabs(id);
    }
    game.RunFor(1.5f);
  }

  // Buttons in a row under one holder that show words and that show none, at each size.
  std::vector<std::string> MixedRows() const {
    // Faults are gathered over all sizes and returned instead of asserted on the spot, so one
    // failure can list every mixed row.
    std::vector<std::string> faults;
    for (const Size& s : kSizes) {
      const app::InterfaceLayout layout = list.Layout(s.width, s.height);
      std::vector<render::Item2D> items;
      list.Build(s.width, s.height, items);
      // Keyed by the direct parent. The pointers lead into the layout's boxes, so the layout must
      // stay alive and unchanged while the rows are read.
      std::map<const engine::GameObject*, std::vector<const app::InterfaceBox*>> rows;
      for (const app::InterfaceBox& b : layout.boxes()) {
        const auto* button = b.object->GetComponent<ui::Button>();
        const engine::Transform* holder = b.object->transform().parent();
        // Leaves out what a player can't see: inactive, nearly transparent or zero-width buttons.
        // A button without a parent is dropped too, since the next line needs the holder.
        if (!button || !b.object->activeInHierarchy() || !holder || b.alpha <= 0.05f || b.rect.width <= 0) continue;
        rows[&holder->gameObject()].push_back(&b);
      }
      for (const auto& [holder, buttons] : rows) {
        // Those level with the first: one row.
        std::vector<const app::InterfaceBox*> row;
        // The first button sets the level for its holder. An entry exists only once a button was
        // added to it, so front() always has something to return.
        const float y = buttons.front()->rect.y + buttons.front()->rect.height / 2;
        for (const app::InterfaceBox* b : buttons) {
          // The tolerance is a quarter of the button's own height: a 60 px button counts when its
          // centre is less than 15 px from the first one's. Buttons on another line of the same
          // holder stay out.
          if (std::abs(b->rect.y + b->rect.height / 2 - y) < b->rect.height * 0.25f) row.push_back(b);
        }
        // Two buttons side by side are not held to the rule; it starts at three.
        if (row.size() < 3) continue;
        std::string bare, worded;
        for (const app::InterfaceBox* b : row) {
          bool words = false;
          for (const render::Item2D& item : items) {
            const auto* t = std::get_if<render::Text2D>(&item);
            // Words have letters: a balance's figure is no word.
            const bool letters = t && std::any_of(t->text.begin(), t->text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
            // The word's centre decides, not its whole rectangle, so a label slightly wider than
            // its button still counts for that button.
            if (t && !t->icon && letters && Inside(b->rect, t->rect.x + t->rect.width / 2, t->rect.y + t->rect.height / 2)) {
              words = true;
            }
          }
          (words ? worded : bare) += " " + b->object->name;
        }
        // Only a mixture is a fault. With words on A and B but not on C the line reads "1280x720
        // Bar: words on A B, none on C"; a row with words on all three or on none adds nothing.
        if (!bare.empty() && !worded.empty()) {
          faults.push_back(At(s) + " " + holder->name + ": words on" + worded + ", none on" + bare);
        }
      }
    }
    return faults;
  }

  testing_support::GameFixture game;
  // Takes the source functions themselves, not their results, so one list can serve a test that
  // opens several screens in turn.
  app::InterfaceDrawList list{app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays};
};

// No faults give an empty string, so a test compares with "" and a failure prints every fault on
// its own line.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// Each popup is opened over a fresh main menu and measured against that menu's two bars. The card
// may stay clear of a bar or hide it completely, but must not cut through it.
TEST_F(WindowControlsTest, APopupsCardStandsClearOfTheBarsAtEachSize) {
  const UIPrefabNames popups[] = {UIPrefabNames::Settings,          UIPrefabNames::DailyReward,
                                  UIPrefabNames::LuckyWheel,        UIPrefabNames::Credits,
                                  UIPrefabNames::PopupDailyAdLimit, UIPrefabNames::UIPopupDirectStore,
                                  UIPrefabNames::PopupConfirm,      UIPrefabNames::UIPopupOneAccept};
  for (UIPrefabNames id : popups) {
    const std::string name(engine::EnumName(id));
    SCOPED_TRACE(name);
    OpenScreen(UIPrefabNames::MainMenu);
    OpenPopup(id);
    engine::GameObject* popup = menu_start::Popup();
    ASSERT_NE(popup, nullptr);
    for (const Size& s : kSizes) {
      SCOPED_TRACE(At(s));
      const app::InterfaceLayout layout = list.Layout(s.width, s.height);
      std::vector<engine::Rect> bars;
      for (const app::InterfaceBox& b : layout.boxes()) {
        const engine::Transform* parent = b.object->transform().parent();
        // Bars are known by their own name and their parent's. Any with the same names inside the
        // popup are left out, because the card is measured against the screen behind it.
        if (parent && parent->gameObject().name == "TemplateTopBottom" && (b.object->name == "Top" || b.object->name == "Bottom") &&
            !Below(*b.object, *popup)) {
          bars.push_back(b.rect);
        }
      }
      // Exactly one pair must be found. With no bars the loop below would check nothing and the
      // test would pass.
      ASSERT_EQ(bars.size(), 2u);
      const std::optional<engine::Rect> card = list.PopupCardOf(layout, *popup, s.width, s.height);
      ASSERT_TRUE(card.has_value());
      for (const engine::Rect& bar : bars) {
        // Half a pixel of contact is forgiven. For a bar from 0 to 60, a card starting at 59.6 is
        // clear, while one starting at 59 overlaps.
        const bool overlaps = card->y < bar.y + bar.height - 0.5f && card->y + card->height > bar.y + 0.5f;
        // Covering means reaching both edges of the bar to within a pixel: a card from 655 to 719
        // covers a bar from 660 to 720, but one that ends at 700 does not.
        const bool covers = card->y <= bar.y + 1 && card->y + card->height >= bar.y + bar.height - 1;
        EXPECT_TRUE(!overlaps || covers) << "card y " << card->y << "-" << card->y + card->height << ", bar y " << bar.y << "-"
                                         << bar.y + bar.height;
      }
    }
  }
}

TEST_F(WindowControlsTest, EveryRowOfButtonsShowsAllItsWordsOrNone) {
  // The main menu's tiles and short menu bar, the shop's full bar and action row, the settings.
  OpenScreen(UIPrefabNames::MainMenu);
  EXPECT_EQ(Joined(MixedRows()), "");
  OpenScreen(UIPrefabNames::CarShop);
  EXPECT_EQ(Joined(MixedRows()), "");
  // The settings open over the shop, with no new screen in between.
  OpenPopup(UIPrefabNames::Settings);
  EXPECT_EQ(Joined(MixedRows()), "");
}

TEST_F(WindowControlsTest, TheMainMenusSideDiscsShowTheirWordsUnderThemAtEachSize) {
  OpenScreen(UIPrefabNames::MainMenu);
  const LanguageManager& words = *LanguageManager::Instance;
  const std::pair<const char*, std::string> discs[] = {
      {"LuckyWheelButton", words.LuckWheelText}, {"BadgesButton", words.BadgesText},
      {"DailyRewardButton", words.DailyRewardsText}, {"GiftButton", words.GiftText},
      {"DiscordButton", words.CommunityText}};
  for (const Size& s : kSizes) {
    SCOPED_TRACE(At(s));
    const app::InterfaceLayout layout = list.Layout(s.width, s.height);
    std::vector<render::Item2D> items;
    list.Build(s.width, s.height, items);
    for (const auto& [name, word] : discs) {
      SCOPED_TRACE(name);
      // An empty word would equal any empty text item, so a missing translation has to stop the
      // test here.
      ASSERT_FALSE(word.empty());
      const app::InterfaceBox* disc = nullptr;
      for (const app::InterfaceBox& b : layout.boxes()) {
        const engine::Transform* holder = b.object->transform().parent();
        // The parent's name is part of the match, so a button of the same name elsewhere on the
        // screen is not taken for the disc.
        if (b.object->name == name && holder && holder->gameObject().name == "Rewards") disc = &b;
      }
      ASSERT_NE(disc, nullptr);
      // The word in the lower part of the button's box, under its disc.
      bool under = false;
      for (const render::Item2D& item : items) {
        const auto* t = std::get_if<render::Text2D>(&item);
        // The word must match exactly and have its centre in the bottom 40% of the box: for a box
        // from y 100 to 200, below 160 and no lower than 200.
        under = under || (t && !t->icon && t->text == word && Inside(disc->rect, t->rect.x + t->rect.width / 2, t->rect.y + t->rect.height / 2) &&
                          t->rect.y + t->rect.height / 2 > disc->rect.y + disc->rect.height * 0.6f);
      }
      EXPECT_TRUE(under);
    }
  }
}

TEST_F(WindowControlsTest, TheMenuBarsWordsAreOneSizeAndLargerWhereTheRowHasRoom) {
  // The shop's bar holds all eleven items.
  OpenScreen(UIPrefabNames::CarShop);
  for (const Size& s : kSizes) {
    SCOPED_TRACE(At(s));
    const app::InterfaceLayout layout = list.Layout(s.width, s.height);
    std::vector<render::Item2D> items;
    list.Build(s.width, s.height, items);
    std::vector<float> sizes;
    float scale = 0;
    for (const app::InterfaceBox& b : layout.boxes()) {
      // Bar items are picked by the shape the theme gives them, not by a list of names, so the
      // check follows the bar when its items change.
      if (!b.object->GetComponent<ui::Button>() || app::theme::ShapeOf(*b.object, true) != app::theme::Shape::BarItem ||
          !b.object->activeInHierarchy()) {
        continue;
      }
      scale = b.canvasScale;
      for (const render::Item2D& item : items) {
        const auto* t = std::get_if<render::Text2D>(&item);
        // Its label: under its icon, no wider than the item and the gap beside it.
        if (t && !t->icon && !t->text.empty() && std::isalpha(static_cast<unsigned char>(t->text[0])) &&
            Inside(b.rect, t->rect.x + t->rect.width / 2, t->rect.y + t->rect.height / 2) &&
            t->rect.y + t->rect.height / 2 > b.rect.y + b.rect.height / 2 && t->rect.width <= b.rect.width * 1.2f) {
          sizes.push_back(t->fontSize);
        }
      }
    }
    // Guards the step below as well: the smallest and largest of an empty list could not be read.
    ASSERT_GE(sizes.size(), 8u);
    const auto [least, most] = std::minmax_element(sizes.begin(), sizes.end());
    EXPECT_NEAR(*least, *most, 0.5f) << "the row reads at one size";
    // With room, larger than the least size, as far as the row's longest word allows: the type
    // scale's label (16 px and more) at 1280 x 720.
    if (s.width >= 1920) {
      // Font sizes are in window pixels, so the design size is multiplied by the canvas scale: at
      // a scale of 1.5 the smallest word must be at least 25.5 px.
      EXPECT_GE(*least, 17 * scale);
    }
    if (s.width == 1280) {
      // A floor in window pixels, with no scale applied. At 1024 x 600 only the equal size of the
      // words is checked.
      EXPECT_GE(*least, 16.0f);
    }
  }
}

// The words drawn inside a box, not icons.
std::vector<const render::Text2D*> WordsIn(const std::vector<render::Item2D>& items, const engine::Rect& r) {
  // The pointers lead into the caller's items, so that list must outlive the result and stay
  // unchanged. Figures count here too, unlike in the row check, which wants letters.
  std::vector<const render::Text2D*> out;
  for (const render::Item2D& item : items) {
    const auto* t = std::get_if<render::Text2D>(&item);
    if (t && !t->icon && !t->text.empty() && Inside(r, t->rect.x + t->rect.width / 2, t->rect.y + t->rect.height / 2)) {
      out.push_back(t);
    }
  }
  return out;
}

TEST_F(WindowControlsTest, TheMainMenusTilesShowTheirWordsOnOneLineAtOneSize) {
  OpenScreen(UIPrefabNames::MainMenu);
  for (const Size& s : kSizes) {
    SCOPED_TRACE(At(s));
    const app::InterfaceLayout layout = list.Layout(s.width, s.height);
    std::vector<render::Item2D> items;
    list.Build(s.width, s.height, items);
    std::vector<float> sizes;
    std::vector<engine::Rect> tiles;
    // Listed from left to right; the overlap check at the end compares neighbours in this order.
    for (const char* name : {"LoginButton", "GarageButton", "CarShopButton"}) {
      SCOPED_TRACE(name);
      const app::InterfaceBox* tile = nullptr;
      // Keeps the last active box of that name; a box that doesn't match leaves the earlier find
      // in place.
      for (const app::InterfaceBox& b : layout.boxes()) tile = b.object->name == name && b.object->activeInHierarchy() ? &b : tile;
      ASSERT_NE(tile, nullptr);
      tiles.push_back(tile->rect);
      const auto words = WordsIn(items, tile->rect);
      ASSERT_FALSE(words.empty());
      for (const render::Text2D* t : words) {
        // One line: the words' estimate at the drawn size fits the room they are given.
        EXPECT_LE(app::MeasureText(t->text, t->fontSize, 0).x, t->rect.width + 1) << t->text;
        EXPECT_LE(t->rect.x + t->rect.width, tile->rect.x + tile->rect.width + 1);
        sizes.push_back(t->fontSize);
      }
    }
    // One size across all three tiles: 20 and 20.4 px pass, 20 and 21 do not. The list can't be
    // empty, since each tile was required to have words.
    EXPECT_NEAR(*std::min_element(sizes.begin(), sizes.end()), *std::max_element(sizes.begin(), sizes.end()), 0.5f);
    for (std::size_t i = 1; i < tiles.size(); ++i) EXPECT_LE(tiles[i - 1].x + tiles[i - 1].width, tiles[i].x) << "tiles overlap";
  }
}

TEST_F(WindowControlsTest, AMessagePopupsButtonsArePillsWithLabelSizeWordsAndItsBodyKeepsClearOfTheEdges) {
  for (UIPrefabNames id : {UIPrefabNames::PopupConfirm, UIPrefabNames::UIPopupOneAccept, UIPrefabNames::PopupDailyAdLimit}) {
    SCOPED_TRACE(std::string(engine::EnumName(id)));
    OpenScreen(UIPrefabNames::MainMenu);
    OpenPopup(id);
    engine::GameObject* popup = menu_start::Popup();
    ASSERT_NE(popup, nullptr);
    const app::InterfaceLayout layout = list.Layout(1280, 720);
    std::vector<render::Item2D> items;
    list.Build(1280, 720, items);
    const std::optional<engine::Rect> card = list.PopupCardOf(layout, *popup, 1280, 720);
    ASSERT_TRUE(card.has_value());
    for (const app::InterfaceBox& b : layout.boxes()) {
      // The main menu is still in the layout behind the popup, so only what hangs under the popup
      // is judged.
      if (!Below(*b.object, *popup) || !b.object->activeInHierarchy() || b.rect.width <= 0) continue;
      const bool close = app::theme::ControlOf(b.object->name) == app::theme::Control::Close;
      if (b.object->GetComponent<ui::Button>()) {
        SCOPED_TRACE(b.object->name);
        // The close button leaves the loop early because it is round and would fail the width rule
        // meant for the pills.
        if (close) {
          // At the card's top right.
          EXPECT_GT(b.rect.x + b.rect.width / 2, card->x + card->width * 0.75f);
          EXPECT_LT(b.rect.y + b.rect.height / 2, card->y + card->height * 0.35f);
          continue;
        }
        for (const render::Text2D* t : WordsIn(items, b.rect)) EXPECT_GE(t->fontSize, 16.0f) << t->text;
        // What makes it a pill: a button 48 px high must be at least 120 px wide.
        EXPECT_GE(b.rect.width, 2.5f * b.rect.height);
      } else if (b.object->name.find("Description") != std::string::npos) {
        SCOPED_TRACE(b.object->name);
        // With the card's left edge at 400, the body may start at 432 or further right; the next
        // check asks the same of the right side.
        EXPECT_GE(b.rect.x - card->x, 32.0f) << "the body runs to the card's left edge";
        EXPECT_GE(card->x + card->width - b.rect.x - b.rect.width, 32.0f) << "the body runs to the card's right edge";
      }
    }
  }
}

TEST_F(WindowControlsTest, BackAndCloseAreOneRoundNavyButtonOnEveryScreen) {
  // Each control's disc: where it is drawn, its side in design pixels and its colour, at 1280 x 720.
  struct Disc {
    std::string where;
    float side;
    engine::Color colour;
  };
  std::vector<Disc> discs;
  // Adds the discs of whatever is open now to the shared list, so the comparison at the end spans
  // all the screens visited.
  auto look = [&](const std::string& where) {
    const app::InterfaceLayout layout = list.Layout(1280, 720);
    std::vector<render::Item2D> items;
    list.Build(1280, 720, items);
    for (const app::InterfaceBox& b : layout.boxes()) {
      const app::theme::Control c = app::theme::ControlOf(b.object->name);
      if ((c != app::theme::Control::Back && c != app::theme::Control::Close) || !b.object->activeInHierarchy()) continue;
      const float cx = b.rect.x + b.rect.width / 2, cy = b.rect.y + b.rect.height / 2;
      bool found = false;
      for (const render::Item2D& item : items) {
        const auto* q = std::get_if<render::Quad2D>(&item);
        // The disc is the first hard-edged, untextured quad centred on the button to within a
        // pixel. Soft or textured quads at the same place are passed over.
        if (!q || q->softness > 0 || q->texture || std::abs(q->rect.x + q->rect.width / 2 - cx) > 1 ||
            std::abs(q->rect.y + q->rect.height / 2 - cy) > 1) {
          continue;
        }
        EXPECT_NEAR(q->rect.width, q->rect.height, 0.5f) << where << " " << b.object->name;
        // Equal sides and a radius of half the side make a circle: 48 px wide needs a radius of
        // 24.
        EXPECT_NEAR(q->radius, q->rect.width / 2, 0.5f) << where << " " << b.object->name;
        // In design pixels: a popup made smaller to fit between the bars shrinks all of it.
        discs.push_back({where + " " + b.object->name, q->rect.width / b.canvasScale, q->colour});
        found = true;
        // One disc for each control, so another quad on the same centre can't add a second entry.
        break;
      }
      EXPECT_TRUE(found) << where << " " << b.object->name << " draws no disc";
    }
  };
  OpenScreen(UIPrefabNames::MainMenu);
  OpenPopup(UIPrefabNames::Settings);
  look("settings");
  OpenScreen(UIPrefabNames::MainMenu);
  OpenPopup(UIPrefabNames::LuckyWheel);
  look("lucky wheel");
  OpenScreen(UIPrefabNames::MainMenu);
  // Customization is reached as a player would reach it, through the garage, with time after each
  // press for the next screen to come up.
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "GarageButton"));
  game.RunFor(3);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "CustomizeButton"));
  game.RunFor(2);
  look("customization");
  // Too few discs would leave nothing to compare, and the loop below needs a first one to measure
  // the others against.
  ASSERT_GE(discs.size(), 3u);
  const engine::Color navy = app::theme::Colour(app::theme::Role::Card);
  for (const Disc& d : discs) {
    // Every disc is held against the first one found, while the colours are held against the
    // theme's card colour.
    EXPECT_NEAR(d.side, discs.front().side, 0.5f) << d.where << " beside " << discs.front().where;
    EXPECT_NEAR(d.colour.r, navy.r, 0.02f) << d.where;
    EXPECT_NEAR(d.colour.g, navy.g, 0.02f) << d.where;
    EXPECT_NEAR(d.colour.b, navy.b, 0.02f) << d.where;
  }
}

}  // namespace
