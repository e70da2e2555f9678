// The wrap's decal list: its five category tabs each say their category under their icon, side
// by side between the list's title and its close button, at every window size.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/ScreenSource.h"
#include "app/window/InterfaceDrawList.h"
#include "app/window/Theme.h"
#include "tests/frame/MenuStartHelpers.h"
#include "texts/LanguageManager.h"

namespace {

bool Press(std::string_view name) {
  // The popup is tried first, and the screen only when the popup has no such button to press, so
  // one call presses at most one button. The test's path can thus cross both without saying which
  // holds a name.
  return menu_start::PressIn(menu_start::Popup(), name) || menu_start::PressIn(menu_start::Screen(), name);
}

// Allows one pixel over on each side for rounding.
bool Within(const engine::Rect& outer, const engine::Rect& r) {
  return r.x >= outer.x - 1 && r.x + r.width <= outer.x + outer.width + 1 && r.y >= outer.y - 1 &&
         r.y + r.height <= outer.y + outer.height + 1;
}

TEST(DecalTabsTest, EachCategoryTabSaysItsWordUnderItsIconClearOfItsNeighbours) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  for (const char* press : {"GarageButton", "CustomizeButton", "WrapButton", "AcceptButton", "DoneButton", "OpenDecalListButton"}) {
    ASSERT_TRUE(Press(press)) << press;
    // Gives the next screen or popup time to come up before its button is looked for.
    game.RunFor(2);
  }
  const LanguageManager& words = *LanguageManager::Instance;
  // The expected words come from the language manager, so they follow the language in use. The
  // entries stand in the row's left-to-right order, which the position check below relies on.
  const std::pair<const char*, std::string> tabs[] = {{"DecalCategory_Flag", words.DecalFlagsText},
                                                      {"DecalCategory_Logos", words.DecalLogosText},
                                                      {"DecalCategory_Stickers", words.DecalStickersText},
                                                      {"DecalCategory_Tattooes", words.DecalTattoosText},
                                                      {"DecalCategory_Writings", words.DecalWritingsText}};
  const app::InterfaceDrawList list{app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays};
  for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}, std::pair{1024, 600}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const app::InterfaceLayout layout = list.Layout(w, h);
    std::vector<render::Item2D> items;
    // Built at the same size as the layout with no frame in between, so texts and boxes share
    // coordinates.
    list.Build(w, h, items);
    const app::InterfaceBox* close = nullptr;
    for (const app::InterfaceBox& b : layout.boxes()) {
      if (b.object->name == "CloseDecalListButton") close = &b;
    }
    ASSERT_NE(close, nullptr);
    // The left edge of the disc centred in the close button's box. With a box at 1000, 100 wide,
    // and a disc of 40 at scale 1, it is 1000 + 30 = 1030, so a tab may reach into the box's
    // margin but not the disc.
    const float closeDisc = close->rect.x + (close->rect.width - app::theme::Sizes().control * close->canvasScale) / 2;
    // Carries the previous tab's right edge; a tab ending at 300 needs the next to start beyond
    // 300, so touching tabs fail.
    float right = 0;
    for (const auto& [name, word] : tabs) {
      SCOPED_TRACE(name);
      ASSERT_FALSE(word.empty());
      const app::InterfaceBox* tab = nullptr;
      for (const app::InterfaceBox& b : layout.boxes()) {
        if (b.object->name == name && b.object->activeInHierarchy()) tab = &b;
      }
      ASSERT_NE(tab, nullptr);
      // In its row's order, apart from the tab before it and short of the close button.
      EXPECT_GT(tab->rect.x, right);
      right = tab->rect.x + tab->rect.width;
      EXPECT_LT(right, closeDisc);
      bool said = false;
      for (const render::Item2D& item : items) {
        const auto* t = std::get_if<render::Text2D>(&item);
        // The word must be a text, not an icon, and start below the tab's middle: in a tab at y
        // 100, 80 high, its top lies beyond 140. The size floor of 12 keeps a word shrunk to fit
        // from passing.
        said = said || (t && !t->icon && t->text == word && Within(tab->rect, t->rect) &&
                        t->rect.y > tab->rect.y + tab->rect.height / 2 && t->fontSize >= 12);
      }
      EXPECT_TRUE(said) << word;
    }
  }
}

}  // namespace
