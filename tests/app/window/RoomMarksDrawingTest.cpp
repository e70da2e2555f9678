// The match's marks the window draws itself: a speaking player's microphone in the player list
// (a picture-less image with only a caption), and a game master's badge on a name tag.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/SceneDescription.h"
#include "app/window/InterfaceDrawList.h"
#include "app/window/NameTagDrawing.h"
#include "app/window/Theme.h"
#include "platform/render/Frame.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Caption.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using engine::GameObject;

const std::string kMicrophone = app::theme::Glyph(0xF130);

// Counts the icons a user could see: the item must be text flagged as an icon, match the glyph
// exactly and have some opacity. Items of another kind give a null from get_if and are passed
// over, as is a fully clear glyph, so a mark that is still listed but invisible counts as 0.
int IconsOf(const std::vector<render::Item2D>& items, const std::string& glyph) {
  int n = 0;
  for (const auto& item : items) {
    const auto* t = std::get_if<render::Text2D>(&item);
    if (t && t->icon && t->text == glyph && t->colour.a > 0) ++n;
  }
  return n;
}

TEST(RoomMarksDrawingTest, ASpeakingPlayersRowShowsAMicrophoneWhileItsMarkIsShown) {
  testing_support::HeadlessWorld h;
  GameObject& canvas = h.world().CreateObject("Canvas");
  canvas.AddComponent<ui::Canvas>();
  canvas.AddComponent<ui::CanvasScaler>();
  GameObject& screen = h.world().CreateObject("Screen", &canvas.transform());
  GameObject& row = h.world().CreateObject("UIPlayerListPrefab(Clone)", &screen.transform());
  row.AddComponent<ui::RectTransform>().sizeDelta = {600, 80};
  GameObject& mark = h.world().CreateObject("PlayerSpeakingMark", &row.transform());
  mark.transform().localPosition = {240, 0, 0};
  mark.AddComponent<ui::RectTransform>().sizeDelta = {44, 44};
  mark.AddComponent<ui::Image>();
  mark.AddComponent<ui::Caption>().note = "\xF0\x9F\x8E\xA4 speaking";
  // The callback captures the screen by reference and hands it over as the one root, so the screen
  // must outlive the list.
  app::InterfaceDrawList list{[&screen] { return std::vector<GameObject*>{&screen}; }, {}, {}};

  std::vector<render::Item2D> items;
  list.Build(1920, 1080, items);
  EXPECT_EQ(IconsOf(items, kMicrophone), 1);
  mark.SetActive(false);
  // Emptied first, so the microphone from the first build cannot be counted in the second.
  items.clear();
  list.Build(1920, 1080, items);
  EXPECT_EQ(IconsOf(items, kMicrophone), 0);
}

TEST(RoomMarksDrawingTest, AGameMastersNameTagWearsAGoldBadgeAndAPlayersDoesNot) {
  app::SceneDescription scene;
  scene.view.position = {0, 0, 0};
  scene.view.rotation = engine::Quaternion::Identity();
  // Each call replaces the whole list of tags with one tag, so the two results differ only by the
  // game master flag.
  const auto drawn = [&](bool gameMaster) {
    scene.nameTags = {{{0, 1, 20}, "Ann", gameMaster}};
    std::vector<render::Item2D> items;
    app::DrawNameTags(scene, 1280, 720, items);
    return items;
  };
  const engine::Color gold = app::theme::Colour(app::theme::Role::Gold);
  const auto goldQuads = [&](const std::vector<render::Item2D>& items) {
    int n = 0;
    for (const auto& item : items) {
      const auto* q = std::get_if<render::Quad2D>(&item);
      // Red, green and blue must equal the theme's gold exactly. Alpha is left out of the match,
      // so a faded badge still counts, but a fully clear one does not.
      if (q && q->colour.r == gold.r && q->colour.g == gold.g && q->colour.b == gold.b && q->colour.a > 0) ++n;
    }
    return n;
  };
  const auto plain = drawn(false);
  const auto master = drawn(true);
  EXPECT_EQ(goldQuads(plain), 0);
  EXPECT_EQ(IconsOf(plain, app::theme::Glyph(app::theme::icon::kStar)), 0);
  EXPECT_EQ(goldQuads(master), 1);
  EXPECT_EQ(IconsOf(master, app::theme::Glyph(app::theme::icon::kStar)), 1);
  // The name is still there, beside the badge.
  int names = 0;
  for (const auto& item : master) {
    const auto* t = std::get_if<render::Text2D>(&item);
    // The icon flag keeps the star's own text item apart from the name.
    if (t && !t->icon && t->text == "Ann") ++names;
  }
  EXPECT_EQ(names, 1);
}

}  // namespace
