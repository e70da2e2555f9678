// The main menu's marks (the store's dot, the gift mark, the multiplayer button's "new") as the
// window draws them: each inside the button it marks and clear of that button's words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/ScreenSource.h"
#include "app/window/InterfaceDrawList.h"
#include "app/window/InterfaceLayout.h"
#include "app/window/Theme.h"
#include "frame/UIPhotonMainMenu.h"
#include "frame/UITemplateTopBottom.h"
#include "platform/ui/Image.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::Rect;

bool Inside(const Rect& in, const Rect& out) {
  return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.x + in.width <= out.x + out.width + 0.5f &&
         in.y + in.height <= out.y + out.height + 0.5f;
}

// Strict comparisons, so rects that only share an edge do not overlap: one spanning x 0 to 10 and
// one spanning 10 to 20 are clear of each other.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Not symmetric: only the first colour's alpha is looked at, and it need only be above zero. Pass
// the drawn colour first, so a faded quad still matches and a fully transparent one does not.
bool SameColour(const engine::Color& a, const engine::Color& b) {
  return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f && a.a > 0;
}

// Where a button's word stands: one line of letters centred in its rect, as wide as the
// estimate of its letters allows.
Rect Words(const render::Text2D& t) {
  // Capped at the rect so a long text cannot reach past it. A word measured at 80 in a rect 200
  // wide at x 100 gives a box from 160 to 240.
  const float width = std::min(app::MeasureText(t.text, t.fontSize, 0).x, t.rect.width);
  const float height = std::min(t.fontSize * 1.25f, t.rect.height);
  return {t.rect.x + (t.rect.width - width) / 2, t.rect.y + (t.rect.height - height) / 2, width, height};
}

TEST(MainMenuMarksTest, EachMarkIsDrawnInsideItsButtonAndClearOfItsWords) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  engine::GameObject* screen = menu_start::Screen();
  ASSERT_NE(screen, nullptr);
  auto* menu = screen->GetComponent<UIPhotonMainMenu>();
  ASSERT_NE(menu, nullptr);
  auto* bar = screen->GetComponentInChildren<UITemplateTopBottom>();
  ASSERT_NE(bar, nullptr);
  // As while the room service is connected: the multiplayer button in the row.
  menu->MultiplayerButton->SetActive(true);
  menu->LoginButton->SetActive(false);
  const std::vector<engine::GameObject*> marks = {bar->NotificationCircle.get(), menu->NotificationGift.get(),
                                                  menu->NotificationNew.get()};
  app::InterfaceDrawList list(app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays);
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{800, 600}}) {
    std::vector<render::Item2D> items;
    // Built and laid out at the same size, so the drawn quads and the buttons' boxes share one set
    // of pixel coordinates.
    list.Build(width, height, items);
    const app::InterfaceLayout layout = list.Layout(width, height);
    for (engine::GameObject* mark : marks) {
      SCOPED_TRACE(testing::Message() << mark->name << " at " << width << "x" << height);
      ASSERT_TRUE(mark->activeInHierarchy());
      const app::InterfaceBox* button = layout.Find(mark->transform().parent()->gameObject());
      ASSERT_NE(button, nullptr);
      // The expected colour comes from the theme rather than a fixed value, so a change of theme
      // does not break the match.
      const engine::Color red = app::theme::Themed(*mark, *mark->GetComponent<ui::Image>(), false);
      std::vector<Rect> dots, words;
      for (const auto& item : items) {
        // Overlap rather than Inside: a mark sticking out of its button must still be collected
        // here, so that the check below can fail on it.
        if (const auto* q = std::get_if<render::Quad2D>(&item); q && SameColour(q->colour, red) &&
                                                                 Overlap(q->rect, button->rect)) {
          dots.push_back(q->rect);
        }
        if (const auto* t = std::get_if<render::Text2D>(&item);
            t && !t->icon && !t->text.empty() && Overlap(t->rect, button->rect)) {
          words.push_back(Words(*t));
        }
      }
      // Stops the test here because dots[0] is read next. Two matches would leave it unclear which
      // quad is the mark.
      ASSERT_EQ(dots.size(), 1u);
      EXPECT_GT(dots[0].width, 4);
      EXPECT_TRUE(Inside(dots[0], button->rect));
      for (const Rect& w : words) EXPECT_FALSE(Overlap(dots[0], w));
    }
  }
  // A mark switched off draws nothing.
  menu->NotificationGift->SetActive(false);
  std::vector<render::Item2D> items;
  list.Build(1280, 720, items);
  const app::InterfaceLayout layout = list.Layout(1280, 720);
  // The button is looked up through the mark's parent, which stays active and so still has a box
  // to search in.
  const app::InterfaceBox* gift = layout.Find(menu->NotificationGift->transform().parent()->gameObject());
  ASSERT_NE(gift, nullptr);
  const engine::Color red = app::theme::Themed(*menu->NotificationGift, *menu->NotificationGift->GetComponent<ui::Image>(), false);
  for (const auto& item : items) {
    const auto* q = std::get_if<render::Quad2D>(&item);
    EXPECT_FALSE(q && SameColour(q->colour, red) && Overlap(q->rect, gift->rect));
  }
}

}  // namespace
