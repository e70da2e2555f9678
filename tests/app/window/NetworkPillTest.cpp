#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "app/window/InterfaceDrawList.h"
#include "app/window/InterfaceLayout.h"
#include "app/window/Theme.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/HeadlessWorld.h"
#include "texts/LanguageManager.h"
#include "platform/engine/Asset.h"

namespace {

using engine::GameObject;

// The main menu's network line in its holder, as the menu places it, on a 1920 x 1080 canvas.
struct NetworkPillTest : ::testing::Test {
  testing_support::HeadlessWorld h;
  GameObject& canvas = h.world().CreateObject("Canvas");
  GameObject& network = h.world().CreateObject("Network", &canvas.transform());
  GameObject& line = h.world().CreateObject("NetworkInfoText", &network.transform());
  app::InterfaceDrawList list{[this] { return std::vector<GameObject*>{&network}; }, {}, {}};

  NetworkPillTest() {
    canvas.AddComponent<ui::Canvas>();
    canvas.AddComponent<ui::CanvasScaler>();
    network.AddComponent<ui::RectTransform>().sizeDelta = {620, 200};
    line.AddComponent<ui::RectTransform>().sizeDelta = {520, 64};
    line.AddComponent<ui::Text>();
  }
  // The pill's words as drawn.
  const render::Text2D* Drawn(std::vector<render::Item2D>& items, const std::string& text) {
    line.GetComponent<ui::Text>()->text = text;
    items.clear();
    list.Build(1280, 720, items);
    for (const auto& i : items) {
      if (const auto* t = std::get_if<render::Text2D>(&i); t && t->text == text) return t;
    }
    return nullptr;
  }
};

// A refusal the room server gave ends with what the player is to do: all of it is drawn at
// the line's size, however long, and a short state stays one line.
TEST_F(NetworkPillTest, ARefusalIsShownWholeAndAShortStateOnOneLine) {
  std::vector<render::Item2D> items;
  for (const std::string text :
       {"NETWORK STATUS = DISCONNECTED | THE ROOM SERVER REFUSED: a room ticket is required: sign in to the backend",
        "NETWORK STATUS = DISCONNECTED | THE ROOM SERVER REFUSED: this room server seals its traffic: its key must be "
        "pinned (RoomServers region=host:port#KEY)"}) {
    SCOPED_TRACE(text);
    const render::Text2D* t = Drawn(items, text);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->wrap);
    const engine::Vector2 needs = app::MeasureText(text, t->fontSize, t->rect.width);
    EXPECT_LE(needs.y, t->rect.height) << "the words need more room than they are given";
    EXPECT_LE(needs.x, t->rect.width);
  }
  const render::Text2D* t = Drawn(items, "NETWORK STATUS = DISCONNECTED");
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->wrap);
  EXPECT_LE(app::MeasureText(t->text, t->fontSize, 0).x, t->rect.width);
}

// The plain states are a small pill: the dot in the state's colour and the table's short word
// (with the ping when connected), in the player's language, never the line's raw words.
TEST_F(NetworkPillTest, APlainStateIsTheTablesShortWordByItsDot) {
  engine::GameObject* holder = h.world().Instantiate(
      engine::MakePrefab("LanguageManager", [](GameObject& root) { root.AddComponent<LanguageManager>(); }));
  ASSERT_NE(holder, nullptr);
  h.RunFrame();
  const LanguageManager& words = *LanguageManager::Instance;
  ASSERT_FALSE(words.NetworkNotConnectedText.empty());
  struct Case {
    std::string line, drawn;
    engine::Color dot;
  };
  const Case cases[] = {
      {"NETWORK STATUS = <color=red>NOT CONNECTED</color>", words.NetworkNotConnectedText,
       app::theme::Colour(app::theme::Role::Locked)},
      {"<color=green>PING = 42ms</color> | NETWORK STATUS = <color=green>CONNECTED</color> | ONLINE PLAYER = 9012",
       words.NetworkConnectedText + "  42 ms", app::theme::Colour(app::theme::Role::Money)},
  };
  std::vector<render::Item2D> items;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    line.GetComponent<ui::Text>()->text = c.line;
    list.Build(1280, 720, items);
    const render::Text2D* word = nullptr;
    bool dot = false;
    for (const auto& i : items) {
      if (const auto* t = std::get_if<render::Text2D>(&i)) {
        EXPECT_EQ(t->text.find("NETWORK STATUS"), std::string::npos) << t->text;
        if (t->text == c.drawn) word = t;
      }
      if (const auto* q = std::get_if<render::Quad2D>(&i); q && q->rect.width == q->rect.height && q->rect.width > 0) {
        dot = dot || (std::abs(q->colour.r - c.dot.r) < 0.02f && std::abs(q->colour.g - c.dot.g) < 0.02f);
      }
    }
    ASSERT_NE(word, nullptr);
    EXPECT_FALSE(word->wrap);
    EXPECT_GE(word->fontSize, 12.0f);
    EXPECT_TRUE(dot);
  }
}

}  // namespace
