// The mode cards as the window draws them: on one opaque panel, no head that every card
// repeats, and their footnotes at the body size.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/ScreenSource.h"
#include "app/window/InterfaceDrawList.h"
#include "frame/UIManager.h"
#include "modes/UISelectMode.h"
#include "platform/ui/RichText.h"
#include "texts/LanguageManager.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/ShownScreens.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// Strips spaces only, not tabs or line breaks. In "  two words " the first letter is at 2 and the
// last at 10, so 9 characters are kept. Text of nothing but spaces has to be caught first, as
// substr would throw on npos.
std::string Trimmed(std::string s) {
  const auto first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

struct ModeCardDrawingTest : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(menu_start::StartAccepted(game));
    UIManager::Instance->UICreatePrefabs(UIPrefabNames::SelectMode);
    game.RunFor(1.5f);
    screen = testing_support::ShownScreen<UISelectMode>();
    ASSERT_NE(screen, nullptr);
    // The items are a snapshot taken once the screen has run for 1.5 seconds. A test that changes
    // the screen has to build them again before reading them.
    list.Build(kWidth, kHeight, items);
  }
  // A missing box is reported but does not end the test, as ASSERT cannot be used in a function
  // that returns a value; the caller then goes on with an empty rectangle.
  engine::Rect BoxOf(const engine::GameObject& o) const {
    const app::InterfaceLayout layout = list.Layout(kWidth, kHeight);
    const app::InterfaceBox* b = layout.Find(o);
    EXPECT_NE(b, nullptr) << o.name;
    return b ? b->rect : engine::Rect{};
  }

  testing_support::GameFixture game;
  app::InterfaceDrawList list{app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays};
  UISelectMode* screen = nullptr;
  std::vector<render::Item2D> items;
};

TEST_F(ModeCardDrawingTest, TheCardsLieOnOneOpaquePanelWithNoSharedHead) {
  const engine::Rect drift = BoxOf(screen->DriftText->transform().parent()->gameObject());
  const engine::Rect free = BoxOf(screen->ConquerText->transform().parent()->gameObject());
  ASSERT_LT(drift.x + drift.width, free.x) << "a gap between the cards";
  // The gap between two cards is covered by a panel drawn under them, opaque enough to hide the car.
  bool covered = false;
  for (const auto& item : items) {
    const auto* q = std::get_if<render::Quad2D>(&item);
    // One quad alone has to reach from the left card's left edge to the right card's right edge.
    // Two opaque backings, one for each card, leave the gap open and do not pass.
    covered = covered || (q && q->colour.a >= 0.9f && q->rect.x <= drift.x && q->rect.x + q->rect.width >= free.x + free.width &&
                          q->rect.y <= drift.y && q->rect.y + q->rect.height >= drift.y + drift.height);
  }
  EXPECT_TRUE(covered);
  const std::string head = LanguageManager::Instance->ModeText;
  ASSERT_FALSE(head.empty());
  for (const auto& item : items) {
    if (const auto* t = std::get_if<render::Text2D>(&item)) {
      EXPECT_NE(t->text, head) << "at " << t->rect.x;
    }
  }
}

TEST_F(ModeCardDrawingTest, TheFootnotesAreDrawnAtTheBodySize) {
  for (const ui::Text* note : {screen->CareerTipText.get(), screen->TipWatchADText.get()}) {
    ASSERT_NE(note, nullptr);
    // The drawn text carries no markup, so the tags are taken off here, and both sides are trimmed
    // before they are compared.
    const std::string words = Trimmed(ui::StripRichText(note->text));
    ASSERT_FALSE(words.empty()) << note->gameObject().name;
    const render::Text2D* drawn = nullptr;
    for (const auto& item : items) {
      const auto* t = std::get_if<render::Text2D>(&item);
      // The last match wins, which is the one drawn on top; a copy at half opacity or less is
      // passed over.
      if (t && Trimmed(t->text) == words && t->colour.a > 0.5f) drawn = t;
    }
    ASSERT_NE(drawn, nullptr) << words;
    EXPECT_GE(drawn->fontSize, 16.0f) << words;
    // Room for it at that size: two lines across the card's line, no shrinking.
    EXPECT_TRUE(drawn->leastFontSize == 0 || drawn->leastFontSize >= 16.0f || drawn->rect.height >= drawn->fontSize * 2.4f)
        << words;
  }
}

}  // namespace
