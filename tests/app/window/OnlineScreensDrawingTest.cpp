// The online screens as the window draws them at 1280 x 720: the browser's network line as
// pills over its rows on an opaque panel, a lobby's player not ready marked apart from a ready
// one, and the match's chat card readable, clear of the road ahead, it and the player list
// each closed by its own cross.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/ScreenSource.h"
#include "app/window/InterfaceDrawList.h"
#include "app/window/InterfaceLayout.h"
#include "app/window/MatchCardClose.h"
#include "app/window/Theme.h"
#include "frame/UIPhotonMainMenu.h"
#include "frame/VehicleDatasetManager.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/PlayerData.h"
#include "multiplayer/UIPhotonGamePlay.h"
#include "multiplayer/UIPhotonInRoom.h"
#include "multiplayer/UIPhotonShowRoom.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScreenReader.h"
#include "texts/LanguageManager.h"
#include "tests/support/MatchFixture.h"
#include "tests/support/ShownScreens.h"

namespace {

using testing_support::ShownRoots;
bool Press(testing_support::MatchFixture& m, std::string_view name) { return testing_support::PressShown(m, name); }
using testing_support::ShownScreen;

constexpr int kWidth = 1280, kHeight = 720;
// The body size of the type scale at 1280 x 720, less a rounding.
constexpr float kBodyPixels = 15.9f;


// Each call draws the state of that moment. Words returns pointers into this result, so it has to
// be kept in a local while they are in use.
std::vector<render::Item2D> Drawn() {
  std::vector<render::Item2D> items;
  app::InterfaceDrawList(app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays).Build(kWidth, kHeight, items);
  return items;
}
// The screens are asked for at the call, so a layout taken before a press still describes the
// state before it.
app::InterfaceLayout Layout() {
  return app::InterfaceLayout(app::CurrentScreens(), app::CurrentPopups(), app::CurrentOverlays(), kWidth, kHeight);
}

// Matches the whole text, not a part of it, and takes the first hit in draw order. Icons and fully
// transparent texts are skipped; null means the words are not drawn.
const render::Text2D* Words(const std::vector<render::Item2D>& items, std::string_view words) {
  for (const auto& item : items) {
    const auto* t = std::get_if<render::Text2D>(&item);
    if (t && !t->icon && t->text == words && t->colour.a > 0) return t;
  }
  return nullptr;
}

// The opacity of the quads drawn under a point before item `before`.
float CoverAt(const std::vector<render::Item2D>& items, size_t before, float x, float y) {
  float cover = 0;
  for (size_t i = 0; i < before && i < items.size(); ++i) {
    const auto* q = std::get_if<render::Quad2D>(&items[i]);
    // Soft-edged quads and those showing a render target are no solid backing, so they add
    // nothing.
    if (!q || q->softness > 0 || !q->renderTarget.empty()) continue;
    const engine::Rect& r = q->rect;
    // Each quad covers a share of what still shows through: two at 0.5 give 0.5, then 0.5 + 0.5 *
    // 0.5 = 0.75.
    if (x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height) cover += q->colour.a * (1 - cover);
  }
  return cover;
}

// Compares addresses, not words, so the text has to come from this same vector and must not be
// null: get_if gives null for other kinds of item, and a null text would match the first of those.
// If nothing matches, the size is returned, and CoverAt then counts every quad.
size_t IndexOf(const std::vector<render::Item2D>& items, const render::Text2D* text) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (std::get_if<render::Text2D>(&items[i]) == text) return i;
  }
  return items.size();
}

// Icons are text items whose text is a single glyph, so the code is turned into a string before it
// is compared.
int Icons(const std::vector<render::Item2D>& items, char32_t glyph) {
  const std::string g = app::theme::Glyph(glyph);
  int n = 0;
  for (const auto& item : items) {
    const auto* t = std::get_if<render::Text2D>(&item);
    if (t && t->icon && t->text == g && t->colour.a > 0) ++n;
  }
  return n;
}

// A match card open over the driving screen's right column hides no half word of it (the
// gearbox's word stands beside the cards' column).
void ExpectNoColumnWordUnder(const std::vector<render::Item2D>& items, const engine::Rect& r) {
  const LanguageManager& table = *LanguageManager::Instance;
  for (const char* entry : {"GearboxText", "LightsText", "HazardText", "SignalText"}) {
    const std::string& word = table.Text(entry);
    for (const auto& item : items) {
      const auto* t = std::get_if<render::Text2D>(&item);
      if (!t || t->text != word) continue;
      // Strict comparisons let a word touch the card's edge. A word that is not drawn at all
      // passes as well, since the rule is against words partly hidden.
      EXPECT_FALSE(t->rect.x < r.x + r.width && r.x < t->rect.x + t->rect.width && t->rect.y < r.y + r.height &&
                   r.y < t->rect.y + t->rect.height)
          << word << " under an open card";
    }
  }
}

TEST(OnlineScreensDrawingTest, TheBrowserTheLobbyAndTheMatchChatReadAsAPlayerWouldSeeThem) {
  testing_support::MatchFixture m;
  prefs::PlayerPrefs::SetString("PrivacyConfirm", "Accepted");
  m.game.LoadMenu();
  m.Frame();
  for (const auto& record : VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData) {
    const std::string path = "Vehicles/" + record.VehicleResourcesName;
    // Vehicles without a resource get an empty template, so that their paths resolve; those
    // already there are left alone.
    if (!m.game.world().resources().Exists(path)) m.game.world().resources().RegisterTemplate(path, [](engine::GameObject&) {});
  }
  ASSERT_TRUE(m.Until([] { return ShownScreen<UIPhotonMainMenu>() != nullptr; }, 60));
  // The ticket comes before the connect call and carries the same id and name.
  m.GiveTicket("player-1", "Deniz");
  PhotonMultiplayerManager::Instance->ConnectToRegionMaster("player-1", "Deniz");
  ASSERT_TRUE(m.Until([&] { return PhotonMultiplayerManager::Instance->PhotonNetworkActive && m.client().InLobby(); }, 10));
  testing_rooms::ScriptedRoomPeer& ann = m.AddPeer("Ann");
  testing_rooms::ScriptedRoomPeer& bo = m.AddPeer("Bo");
  m.For(0.2);
  // Bo's room exists before the browser opens and gives it the row looked for below. Ann stays in
  // the lobby, to join the player's own room later.
  bo.Create(4, {{"rm", std::string("Sunday cruise")}, {"map", 2}, {"gm", std::string("RACE")}});
  ann.client().JoinLobby();
  m.For(0.5);

  ASSERT_TRUE(Press(m, "MultiplayerButton"));
  ASSERT_TRUE(m.Until([] { return ShownScreen<UIPhotonShowRoom>() != nullptr; }, 5));
  m.For(3);
  {
    SCOPED_TRACE("the room browser");
    const std::vector<render::Item2D> items = Drawn();
    // The network line in parts, its labels and values apart, no pipes or equals signs drawn.
    for (const std::string_view words : {"PING", "NETWORK STATUS", "CONNECTED", "ONLINE PLAYER"}) {
      // As Words matches whole texts, finding a bare "PING" proves that the label is drawn apart
      // from its value.
      const render::Text2D* t = Words(items, words);
      ASSERT_NE(t, nullptr) << words;
      EXPECT_GE(t->fontSize, kBodyPixels) << words;
      EXPECT_LE(t->rect.x + t->rect.width, kWidth) << words;
    }
    for (const auto& item : items) {
      const auto* t = std::get_if<render::Text2D>(&item);
      if (t && !t->icon) {
        EXPECT_EQ(t->text.find(" | "), std::string::npos) << t->text;
      }
    }
    // A room's row reads at the body size on an opaque panel.
    const render::Text2D* row = Words(items, "Sunday cruise");
    ASSERT_NE(row, nullptr);
    EXPECT_GE(row->fontSize, kBodyPixels);
    // Samples a point two pixels inside the row's text box and counts only quads drawn before the
    // text, so nothing painted over it can pass for its backing.
    EXPECT_GE(CoverAt(items, IndexOf(items, row), row->rect.x + 2, row->rect.y + 2), 0.9f);
  }

  ASSERT_TRUE(Press(m, "CreateButton"));
  ASSERT_TRUE(m.Until([] { return ShownScreen<UIPhotonInRoom>() != nullptr; }, 5));
  const std::string room = m.client().Room().name;
  m.For(1);
  ann.Join(room);
  ASSERT_TRUE(m.Until([&] { return ann.client().InRoom(); }, 3));
  PlayerData record;
  record.PlayerName = "Ann";
  // A player's record travels as JSON under "pd" and names a vehicle, here the dataset's first;
  // at() throws if the dataset is empty.
  record.myVehicleData = VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData.at(0);
  ann.Publish({{"pd", json::Write(record)}});
  m.For(1);
  constexpr char32_t kClock = 0xF017;
  {
    SCOPED_TRACE("the lobby, Ann not ready");
    const std::vector<render::Item2D> items = Drawn();
    // Two players are in the room, but the host's own row draws no clock, so Ann's is the one
    // counted.
    EXPECT_EQ(Icons(items, kClock), 1) << "one row waits for its player";
    // The back disc leads the screen, its words left to the terminal.
    EXPECT_EQ(app::theme::ControlOf("LeftRoomButton"), app::theme::Control::Back);
    const UIPhotonInRoom* lobby = ShownScreen<UIPhotonInRoom>();
    ASSERT_TRUE(lobby && lobby->LeftRoomText.get());
    // The tags come off first: a text that still had them would match nothing drawn, and this
    // check would pass whatever the screen showed.
    EXPECT_EQ(Words(items, ui::StripRichText(lobby->LeftRoomText->text)), nullptr);
  }
  ann.Publish({{"IsPlayerReady", true}});
  m.For(1);
  // Needs a new draw, as the items above were taken before Ann's flag was published.
  EXPECT_EQ(Icons(Drawn(), kClock), 0) << "Ann is ready";

  ASSERT_TRUE(Press(m, "StartGameButton"));
  // The room's map property is the build index of the match's scene, which is what the wait below
  // compares with.
  const int map = *rooms::Find<std::int32_t>(m.client().Room().properties, "map");
  ASSERT_TRUE(m.Until([&] { return m.game.world().scenes().activeSceneBuildIndex() == map; }, 10));
  // Ann is a scripted peer and loads no scene, so what her game would report after loading is sent
  // by hand before the wait for the match to start.
  ann.Publish({{"pNr", 1}});
  ann.Publish({{"PlayerLoadedLevel", true}});
  ann.Call(999, "RPC_LoadedGameScene", rooms::CallTarget::Master, {});
  ASSERT_TRUE(m.Until([] { return PhotonOnJoined::Instance->GameStartActive && ShownScreen<UIPhotonGamePlay>() != nullptr; }, 15));
  m.For(1);
  EXPECT_TRUE(app::MatchCardCloseDiscs(Layout()).empty()) << "no cross while the cards are shut";
  {
    SCOPED_TRACE("the match's buttons");
    // Each disc of the match and of the lights' column says what it is, at the labels' size,
    // the match's under its disc, no word over another or over a button.
    const app::InterfaceDrawList list(app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays);
    const app::InterfaceLayout layout = list.Layout(kWidth, kHeight);
    std::vector<render::Item2D> items;
    list.Build(kWidth, kHeight, items);
    const LanguageManager& table = *LanguageManager::Instance;
    const std::pair<const char*, const std::string*> under[] = {
        {"ChatButton", &table.ChatText}, {"PlayerListButton", &table.PlayersText}, {"VoiceButton", &table.VoiceText}};
    std::vector<const render::Text2D*> words;
    for (const auto& [name, word] : under) {
      SCOPED_TRACE(name);
      const app::InterfaceBox* disc = nullptr;
      for (const app::InterfaceBox& b : layout.boxes()) {
        if (b.object->name == name && b.object->activeInHierarchy()) disc = &b;
      }
      ASSERT_NE(disc, nullptr);
      const render::Text2D* t = Words(items, *word);
      ASSERT_NE(t, nullptr);
      const float middle = t->rect.x + t->rect.width / 2;
      // Only the word's middle has to lie within the disc's width, so a word wider than its disc
      // is still allowed.
      EXPECT_GT(middle, disc->rect.x);
      EXPECT_LT(middle, disc->rect.x + disc->rect.width);
      // The disc's face is a square as high as the box is wide. For a box at y 100 and 60 wide,
      // the word's box may start at 154 or lower, slightly into the face, as it can have empty
      // room above the letters.
      EXPECT_GE(t->rect.y, disc->rect.y + disc->rect.width * 0.9f);
      words.push_back(t);
    }
    for (const std::string* word : {&table.LightsText, &table.HazardText, &table.SignalText, &table.GearboxText}) {
      words.push_back(Words(items, *word));
      // Stops the test on a word that was not found, before the loops below read through the null
      // pointer.
      ASSERT_NE(words.back(), nullptr) << *word;
    }
    auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
      return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    // The words' own measure, not the room they were given.
    auto inkOf = [](const render::Text2D& t) {
      // A width of 0 measures the text on one line. The ink is taken as centred: 40 pixels of text
      // in a box at 200, 100 wide, run from 230 to 270.
      const engine::Vector2 size = app::MeasureText(t.text, t.fontSize, 0);
      return engine::Rect{t.rect.x + (t.rect.width - size.x) / 2, t.rect.y + (t.rect.height - size.y) / 2, size.x, size.y};
    };
    for (const render::Text2D* t : words) {
      SCOPED_TRACE(t->text);
      EXPECT_GE(t->fontSize, 15);
      const engine::Rect inked = inkOf(*t);
      EXPECT_GE(inked.x, 0);
      EXPECT_LE(inked.x + inked.width, kWidth);
      for (const render::Text2D* other : words) {
        if (other != t) {
          EXPECT_FALSE(overlap(inked, inkOf(*other))) << other->text;
        }
      }
      for (const app::InterfaceBox& b : layout.boxes()) {
        const auto* button = b.object->GetComponent<ui::Button>();
        // Buttons that are inactive, faded out or without width cannot be seen, so a word may lie
        // over them.
        if (!button || !b.object->activeInHierarchy() || b.alpha <= 0.05f || b.rect.width <= 0) continue;
        // The match's discs hold their words below their round face.
        const bool own = b.rect.height > b.rect.width * 1.05f;
        const engine::Rect face = own ? engine::Rect{b.rect.x, b.rect.y, b.rect.width, b.rect.width} : b.rect;
        EXPECT_FALSE(overlap(inked, face)) << b.object->name;
      }
    }
  }
  ASSERT_TRUE(Press(m, "ChatButton"));
  m.For(0.5);
  {
    SCOPED_TRACE("the match's chat");
    const UIPhotonGamePlay* match = ShownScreen<UIPhotonGamePlay>();
    ASSERT_TRUE(match && match->ChatBG.get() && match->ChatBG->activeInHierarchy());
    // Taken after the press, so that it holds the open card.
    const app::InterfaceLayout layout = Layout();
    const app::InterfaceBox* card = layout.Find(*match->ChatBG);
    ASSERT_NE(card, nullptr);
    // Clear of the middle of the window, where the road ahead and its name tags are.
    EXPECT_GT(card->rect.x, kWidth * 0.52f);
    const std::vector<render::Item2D> items = Drawn();
    for (const auto& item : items) {
      const auto* t = std::get_if<render::Text2D>(&item);
      const engine::Rect& r = card->rect;
      // Only texts lying wholly within the card are held to the body size; one that crosses its
      // edge belongs to something else.
      if (t && !t->icon && !t->text.empty() && t->rect.x >= r.x && t->rect.y >= r.y && t->rect.x + t->rect.width <= r.x + r.width &&
          t->rect.y + t->rect.height <= r.y + r.height) {
        EXPECT_GE(t->fontSize, kBodyPixels) << t->text;
      }
    }
    ExpectNoColumnWordUnder(items, card->rect);
    // The empty field says what it is for.
    const app::InterfaceBox* field = layout.Find(match->ChatInputField->gameObject());
    const render::Text2D* hint = Words(items, LanguageManager::Instance->ChatEnterPlaceholder);
    ASSERT_TRUE(field && hint);
    EXPECT_TRUE(hint->rect.x >= field->rect.x && hint->rect.x + hint->rect.width <= field->rect.x + field->rect.width);
    EXPECT_GE(hint->fontSize, kBodyPixels);
    const std::vector<engine::Rect> crosses = app::MatchCardCloseDiscs(layout);
    // Exactly one, as the player list is still shut and offers no cross of its own.
    ASSERT_EQ(crosses.size(), 1u);
    const engine::Rect* cross = &crosses.front();
    EXPECT_GE(Icons(items, 0xF00D), 1);
    EXPECT_TRUE(cross->x + cross->width <= card->rect.x + card->rect.width && cross->y >= card->rect.y);
    // The miss is tried first, while the card is still open; after the hit below there would be no
    // cross left to miss.
    EXPECT_FALSE(app::PressMatchCardClose(layout, cross->x - 4, cross->y + cross->height / 2)) << "beside the cross";
    EXPECT_TRUE(app::PressMatchCardClose(layout, cross->x + cross->width / 2, cross->y + cross->height / 2));
    m.Frame();
    EXPECT_FALSE(match->ChatBG->activeInHierarchy());
  }
  {
    SCOPED_TRACE("the match's player list");
    // The chat was closed above, so the single cross expected here is the list's.
    ASSERT_TRUE(Press(m, "PlayerListButton"));
    m.For(0.5);
    const UIPhotonGamePlay* match = ShownScreen<UIPhotonGamePlay>();
    ASSERT_TRUE(match && match->PlayerListBG.get() && match->PlayerListBG->activeInHierarchy());
    const app::InterfaceLayout layout = Layout();
    const std::vector<engine::Rect> crosses = app::MatchCardCloseDiscs(layout);
    ASSERT_EQ(crosses.size(), 1u);
    const engine::Rect& cross = crosses.front();
    // Clear of the list's title, inside the window.
    const std::vector<render::Item2D> items = Drawn();
    const app::InterfaceBox* card = layout.Find(*match->PlayerListBG);
    ASSERT_NE(card, nullptr);
    ExpectNoColumnWordUnder(items, card->rect);
    const render::Text2D* title = Words(items, LanguageManager::Instance->PlayerListText);
    ASSERT_NE(title, nullptr);
    const engine::Vector2 words = app::MeasureText(title->text, title->fontSize, 0);
    // The title is centred in its box, so its ink ends at x plus half the sum of both widths: at
    // 700, with 300 of room and 120 of ink, that is 910.
    EXPECT_GT(cross.x, title->rect.x + (title->rect.width + words.x) / 2);
    EXPECT_TRUE(app::PressMatchCardClose(layout, cross.x + cross.width / 2, cross.y + cross.height / 2));
    m.Frame();
    EXPECT_FALSE(match->PlayerListBG->activeInHierarchy());
  }
}

}  // namespace
