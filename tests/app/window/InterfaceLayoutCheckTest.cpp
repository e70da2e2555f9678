// Every screen and popup the menu can show, laid out at three window sizes and looked over as a
// player would: no button over another, nothing outside the window, every text inside its box
// in whole words and readable against what lies behind it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScreenSource.h"
#include "app/window/InterfaceDrawList.h"
#include "app/window/InterfaceLayout.h"
#include "content/GamePlayTemplates.h"
#include "frame/AppValueFlags.h"
#include "frame/AppValueSceneLoad.h"
#include "frame/NotificationManager.h"
#include "frame/SaveFailureToast.h"
#include "frame/StorageFailure.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "frame/UIPhotonMainMenu.h"
#include "frame/UIToastMessageController.h"
#include "frame/VehicleDatasetManager.h"
#include "garage/DecalController.h"
#include "modes/CityManager.h"
#include "modes/CityModeManager.h"
#include "modes/EnvironmentalController.h"
#include "modes/ModeStoriesController.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/PlayerData.h"
#include "multiplayer/UIPhotonGamePause.h"
#include "multiplayer/UIPhotonGamePlay.h"
#include "multiplayer/UIPhotonInRoom.h"
#include "multiplayer/UIPhotonShowRoom.h"
#include "platform/engine/EnumName.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "texts/LanguageManager.h"
#include "platform/ui/ScreenReader.h"
#include "tests/app/window/LayoutFaults.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/CityTestHelpers.h"
#include "tests/support/MatchFixture.h"
#include "tests/support/ShownScreens.h"

namespace {

using testing_support::ShownRoots;
// Goes through the match fixture, where the single-player tests press on a given root with
// menu_start::PressIn; the result tells whether the press was made, so callers assert on it.
bool Press(testing_support::MatchFixture& m, std::string_view name) { return testing_support::PressShown(m, name); }

// One window to lay the interface out for. The same pair goes to the layout, the minimap box and
// the draw list, so their results can be compared with each other.
struct Size {
  int width, height;
};
// The first two share the 16:9 shape and differ only in scale, by 1.5; 1024x600 is about 1.71 to
// 1, so it tests another shape as well as less room. A size added here is picked up by each check
// in this file.
constexpr Size kSizes[] = {{1280, 720}, {1920, 1080}, {1024, 600}};

// The faults of the shown roots whose name holds `only` (all when empty).
std::vector<std::string> FaultsNow(const std::string& only = "") {
  // The game is not run between sizes: one frozen state is laid out afresh for each window, so the
  // lists differ only through the size. Callers let the game run first, until what they want to
  // look at has come in.
  std::vector<std::string> all;
  for (const Size& s : kSizes) {
    const app::InterfaceLayout layout(app::CurrentScreens(), app::CurrentPopups(), app::CurrentOverlays(), s.width,
                                      s.height);
    const auto minimap = app::InterfaceDrawList::MinimapBox(s.width, s.height);
    std::vector<std::string> faults = layout_faults::Faults(layout, s.width, s.height, minimap);
    for (std::string& f : layout_faults::BlankPictures(layout)) faults.push_back(std::move(f));
    std::vector<render::Item2D> items;
    // The draw list is handed the functions themselves, while the layout above takes their
    // results. Building it gives the items as they would be drawn, which lets texts be judged by
    // what really lies behind them and not by the layout's boxes alone.
    app::InterfaceDrawList(app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays).Build(s.width, s.height, items);
    const std::vector<std::string> drawn = layout_faults::UnbackedTexts(items);
    for (const std::string& f : drawn) {
      // A drawn text names no path: it counts wherever it is.
      if (f.find(only) != std::string::npos || f.find(" over the 3D view ") != std::string::npos) faults.push_back(f);
    }
    for (const std::string& f : faults) {
      // The same test as for the drawn texts above, now over the joined list, so those pass it a
      // second time unchanged. With an empty filter, find returns 0 for any string and nothing is
      // skipped. With "/Store(Clone)/", a fault under "/CarShop(Clone)/" is dropped, but a text
      // over the 3D view is kept whichever screen was asked for.
      if (f.find(only) == std::string::npos && f.find(" over the 3D view ") == std::string::npos) continue;
      // The size goes in front because the three windows share one list; a fault present at each
      // size shows up three times, as "1280x720 ...", "1920x1080 ..." and "1024x600 ...".
      all.push_back(std::to_string(s.width) + "x" + std::to_string(s.height) + " " + f);
    }
  }
  return all;
}

// Tests compare this with an empty string instead of checking that the list is empty, so a failure
// prints the faults themselves, one to a line. No faults gives exactly "".
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// The store's shown cards lie whole in their view, none cut by it, at each size.
void ExpectStoreCardsWhole() {
  // A missing view leaves content null too, so the one assertion below covers both lookups. A
  // fatal assertion in a helper returns from the helper only; the test that called it goes on.
  const engine::Transform* view = menu_start::Screen()->transform().Find("GeneralScrollView");
  const engine::Transform* content = view ? view->Find("Content") : nullptr;
  ASSERT_NE(content, nullptr);
  for (const Size& s : kSizes) {
    const app::InterfaceLayout layout(app::CurrentScreens(), app::CurrentPopups(), app::CurrentOverlays(), s.width,
                                      s.height);
    const app::InterfaceBox* box = layout.Find(view->gameObject());
    ASSERT_NE(box, nullptr);
    // Counted so that a store with no visible cards can't pass: the loop below would then have
    // nothing to compare.
    int shown = 0;
    for (const engine::Transform* card : content->Children()) {
      const app::InterfaceBox* c = layout.Find(card->gameObject());
      // Cards that have no box in this layout or are switched off in the hierarchy are not on
      // show, so they neither count nor need to fit.
      if (!c || !card->gameObject().activeInHierarchy()) continue;
      ++shown;
      const engine::Rect& r = c->rect;
      // Each edge may stick out by one unit, which absorbs rounding in the layout. With a view
      // from x 100 to 500, a card may span 99 to 501; one ending at 502 fails.
      EXPECT_TRUE(r.x >= box->rect.x - 1 && r.y >= box->rect.y - 1 && r.x + r.width <= box->rect.x + box->rect.width + 1 &&
                  r.y + r.height <= box->rect.y + box->rect.height + 1)
          << card->gameObject().name << " at " << s.width << "x" << s.height;
    }
    EXPECT_GE(shown, 2);
  }
}

// The menu's screens and popups, each opened from the main menu.
TEST(InterfaceLayoutCheckTest, EveryMenuScreenAndPopupReadsAtEachWindowSize) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  // The flag chooses which UIManager call opens the prefab, as popups and screens are created by
  // different ones.
  struct Case {
    UIPrefabNames id;
    bool popup;
  };
  const Case cases[] = {
      {UIPrefabNames::MainMenu, false},         {UIPrefabNames::SelectMode, false},
      {UIPrefabNames::SelectCareerMode, false}, {UIPrefabNames::PrivacyPolicy, false},
      {UIPrefabNames::CarShop, false},          {UIPrefabNames::Store, false},
      {UIPrefabNames::UIAchievements, false},   {UIPrefabNames::UIPlayerProfileAvatar, false},
      {UIPrefabNames::UIPhotonShowRoom, false}, {UIPrefabNames::Settings, true},
      {UIPrefabNames::DailyReward, true},       {UIPrefabNames::LuckyWheel, true},
      {UIPrefabNames::Credits, true},           {UIPrefabNames::PopupDailyAdLimit, true},
      {UIPrefabNames::UIPopupAppUpdateInfo, true}, {UIPrefabNames::UIPopupDirectStore, true},
      {UIPrefabNames::PopupConfirm, true},      {UIPrefabNames::UIPopupOneAccept, true},
      {UIPrefabNames::UIPhotonPopupEnterPassword, true}, {UIPrefabNames::MenuCameraFree, false},
      {UIPrefabNames::ModificationColor, false},
  };
  // The cases share one running game, so each starts from what the one before left open, and the
  // order of the table is part of the test.
  for (const Case& c : cases) {
    // The enum's name is also the prefab's, and a created root carries it with "(Clone)" added.
    // The slashes on both sides of the filter matter: "/Store(Clone)/" does not match inside
    // "/UIPopupDirectStore(Clone)/", which a bare "Store(Clone)" would.
    const std::string name(engine::EnumName(c.id));
    SCOPED_TRACE(name);
    UIManager& ui = *UIManager::Instance;
    if (c.popup) {
      ui.UIPopupCreatePrefabs(c.id);
    } else {
      // A popup from an earlier case can still be up, and the new screen is to be looked at
      // without it.
      ui.UIPopupDestroyPrefabTransform();
      ui.UICreatePrefabs(c.id);
    }
    game.RunFor(1.5f);
    // Measuring during a switch would judge a screen on its way in or out, so the wait above has
    // to be long enough for the switch to end.
    ASSERT_FALSE(app::ScreensSwitching());
    EXPECT_EQ(Joined(FaultsNow("/" + name + "(Clone)/")), "") << name;
    // A card cut off by its scroll view needs its own check here, made while the store is still
    // the open screen.
    if (c.id == UIPrefabNames::Store) ExpectStoreCardsWhole();
  }
}

// The consent screen reads from the top in one panel over the garage: its title, the text, the
// three documents side by side, then the button that accepts them.
TEST(InterfaceLayoutCheckTest, TheConsentScreenReadsDownwardsInItsPanel) {
  testing_support::GameFixture game;
  // Stops at the first screen without accepting, since the consent screen is itself the subject;
  // the other menu tests start past it.
  ASSERT_TRUE(menu_start::RunToFirstScreen(game));
  game.RunFor(1);
  ASSERT_EQ(menu_start::Screen()->name, "PrivacyPolicy(Clone)");
  for (const Size& s : kSizes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    const app::InterfaceLayout layout(app::CurrentScreens(), app::CurrentPopups(), app::CurrentOverlays(), s.width,
                                      s.height);
    // Looks a part up by name, under the panel unless it is the panel itself. A missing object or
    // one without a box yields a width of -1, which the width assertions below turn into a failure
    // instead of a null access.
    auto rect = [&](const std::string& name) {
      const engine::Transform* t = menu_start::Screen()->transform().Find(name == "PrivacyPanel" ? name : "PrivacyPanel/" + name);
      const app::InterfaceBox* b = t ? layout.Find(t->gameObject()) : nullptr;
      return b ? b->rect : engine::Rect{0, 0, -1, -1};
    };
    const engine::Rect panel = rect("PrivacyPanel"), title = rect("BeforeStartingText"), info = rect("PrivacyPolicyInfo"),
                       accept = rect("AcceptButton");
    const engine::Rect links[] = {rect("PrivacyButton"), rect("UserAgreementButton"), rect("LicenseAgreementButton")};
    ASSERT_GT(panel.width, 0);
    // No tolerance here, unlike the store's cards: each of the six parts must lie within the panel
    // to the exact edge.
    for (const engine::Rect& r : {title, info, links[0], links[1], links[2], accept}) {
      ASSERT_GT(r.width, 0);
      EXPECT_TRUE(r.x >= panel.x && r.y >= panel.y && r.x + r.width <= panel.x + panel.width &&
                  r.y + r.height <= panel.y + panel.height);
    }
    // Y grows downwards, so a part's bottom is y plus height, and "above" means that this is no
    // greater than the next part's y. Touching edges are allowed.
    EXPECT_LE(title.y + title.height, info.y);
    for (int i = 0; i < 3; ++i) {
      EXPECT_LE(info.y + info.height, links[i].y);
      EXPECT_LE(links[i].y + links[i].height, accept.y);
      // The three links must share a row, give or take one unit, measured against the first.
      EXPECT_NEAR(links[i].y, links[0].y, 1);
      // The first link has no left neighbour; each later one must begin at or after the right edge
      // of the one before, which fixes their order as well as their spacing.
      if (i > 0) {
        EXPECT_LE(links[i - 1].x + links[i - 1].width, links[i].x);
      }
    }
  }
  // Outside the loop because FaultsNow goes through the sizes itself.
  EXPECT_EQ(Joined(FaultsNow("/PrivacyPolicy(Clone)/")), "");
}

// The garage's customization screens, reached as a player does; the parts panel with each
// category's tiles.
TEST(InterfaceLayoutCheckTest, EveryCustomizationScreenReadsAtEachWindowSize) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "GarageButton"));
  game.RunFor(3);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "CustomizeButton"));
  game.RunFor(2);
  EXPECT_EQ(Joined(FaultsNow("/UIModificationMain(Clone)/")), "");
  // One round trip from the hub: press its button, look the screen over, press what is listed in
  // `then`, and go back.
  struct Case {
    const char* press;  // on the customization hub
    const char* screen;
    std::vector<const char*> then;  // pressed in turn on that screen, each looked over
  };
  // The parts panel is looked over four times, once as it opens and once after each of the three
  // scroll presses. The other screens are looked over once.
  const Case cases[] = {
      {"PartsButton", "UIModificationParts", {"ScrollUpButton", "ScrollUpButton", "ScrollUpButton"}},
      {"TuningButton", "UIModificationTuning", {}},
      {"PaintButton", "UIModificationColorV2", {}},
      {"SkinsButton", "UIModificationSkin", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), c.press));
    game.RunFor(2);
    const std::string only = std::string("/") + c.screen + "(Clone)/";
    EXPECT_EQ(Joined(FaultsNow(only)), "");
    for (const char* press : c.then) {
      ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), press));
      game.RunFor(1);
      EXPECT_EQ(Joined(FaultsNow(only)), "") << press;
    }
    // Returning to the hub is what lets the next case find its button, as menu_start::Screen() is
    // asked again for each press.
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "BackButton"));
    game.RunFor(2);
  }
  // The decal editor, its first notice and colour step, then its list of decals by category.
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "WrapButton"));
  game.RunFor(2);
  EXPECT_EQ(Joined(FaultsNow("/UIModificationWrap(Clone)/")), "");
  for (const char* press : {"AcceptButton", "DoneButton", "OpenDecalListButton"}) {
    // The button may sit on a popup or on the editor itself. The popup is tried first, and the
    // screen only if that press did not succeed, so one step never presses both.
    ASSERT_TRUE(menu_start::PressIn(menu_start::Popup(), press) || menu_start::PressIn(menu_start::Screen(), press))
        << press;
    game.RunFor(2);
    EXPECT_EQ(Joined(FaultsNow("/UIModificationWrap(Clone)/")), "") << press;
  }
}

// The first career level, played up to its driving screen with the engine started; without its
// walk-through, whose dark would cover the pause button.
void DriveFirstLevel(testing_support::GameFixture& game) {
  ASSERT_TRUE(menu_start::StartAccepted(game));
  // The one constant serves as key and as value. It has to be stored before the level starts, so
  // that the walk-through is already marked as seen by then.
  prefs::PlayerPrefs::SetString(content::kGamePlayTutorialSaveName, content::kGamePlayTutorialSaveName);
  // Each name belongs to a different step of the menu, so the current screen is fetched again for
  // each press and given two seconds to change.
  for (const char* press : {"CareerButton", "ModeCareer", "PlayButton"}) {
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), press)) << press;
    game.RunFor(2);
  }
  // The press is itself the condition: it is tried again while the level loads, for up to 30
  // seconds, and the wait ends at the first that succeeds. The belt is therefore pressed once, as
  // soon as its button can be.
  ASSERT_TRUE(game.RunUntil([] { return menu_start::PressIn(menu_start::Screen(), "SafetyBeltButton"); }, 30));
  game.RunFor(1);
  // Looked over here because the screen is between two states, belt fastened and engine not yet
  // started; callers look at it again with the engine running.
  EXPECT_EQ(Joined(FaultsNow("/GamePlay(Clone)/")), "");
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "StartEngineButton"));
  game.RunFor(1);
}

// The first career level's driving screen and the pause screen.
TEST(InterfaceLayoutCheckTest, TheDrivingAndPauseScreensReadAtEachWindowSize) {
  testing_support::GameFixture game;
  DriveFirstLevel(game);
  EXPECT_EQ(Joined(FaultsNow("/GamePlay(Clone)/")), "");
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "PauseButton"));
  game.RunFor(1);
  EXPECT_EQ(Joined(FaultsNow("/GamePause(Clone)/")), "");
  // The photo panel the pause screen opens.
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "PhotoModeButton"));
  game.RunFor(1);
  EXPECT_EQ(Joined(FaultsNow("/GamePlay(Clone)/")), "") << "the photo panel";
}

// A won level's end screen while its next button counts down and once it has; a lost one's
// continue offer, then its end screen; the season-unlock and test-drive ends.
TEST(InterfaceLayoutCheckTest, TheEndScreensReadAtEachWindowSize) {
  testing_support::GameFixture game;
  DriveFirstLevel(game);
  ASSERT_TRUE(CityManager::Instance);
  CityManager::Instance->GameFinish(true);
  game.RunFor(1);
  ASSERT_NE(menu_start::Screen(), nullptr);
  ASSERT_EQ(menu_start::Screen()->name, "GameEnd(Clone)");
  EXPECT_EQ(Joined(FaultsNow("/GameEnd(Clone)/")), "") << "counting down";
  // With the second already run, the screen is looked at about five seconds after the finish, when
  // the next button's countdown is over.
  game.RunFor(4);
  EXPECT_EQ(Joined(FaultsNow("/GameEnd(Clone)/")), "") << "counted down";

  CityManager& city = *CityManager::Instance;
  city.RestartGame();
  game.RunFor(3);
  // The crash state is set by hand, so no crash has to be driven. The count is left one short of
  // its limit: with a limit of 3 it would be 2. These values must be in place before
  // GameFinish(false), which is expected to bring up the continue offer.
  city.DamageActiveFromStartEngine = true;
  city.CarCrashCount = city.CarCrashCountMax - 1;
  city.CarCrashCountActive = false;
  city.GameFinish(false);
  game.RunFor(1);
  EXPECT_EQ(Joined(FaultsNow("/UIPopupGameEndContinue(Clone)/")), "");
  // Pressing inside the condition again waits for the button to become available, for up to ten
  // seconds. Declining the offer must lead to the ordinary end screen, asserted next.
  ASSERT_TRUE(game.RunUntil([] { return menu_start::PressIn(menu_start::Popup(), "NoThanksButton"); }, 10));
  game.RunFor(1);
  ASSERT_EQ(menu_start::Screen()->name, "GameEnd(Clone)");
  EXPECT_EQ(Joined(FaultsNow("/GameEnd(Clone)/")), "") << "lost";

  // These two ends are opened directly through UIManager, without playing to them; the name
  // assertion makes sure that the new screen has replaced the last one before it is judged.
  for (UIPrefabNames id : {UIPrefabNames::GameEndSeasonUnlock, UIPrefabNames::TestDriveEnd}) {
    const std::string name(engine::EnumName(id));
    UIManager::Instance->UICreatePrefabs(id);
    game.RunFor(1);
    ASSERT_EQ(menu_start::Screen()->name, name + "(Clone)");
    EXPECT_EQ(Joined(FaultsNow("/" + name + "(Clone)/")), "") << name;
  }
}

// The mission city's driving screen: a story's offer, then its mission panel.
TEST(InterfaceLayoutCheckTest, TheMissionOfferAndPanelReadAtEachWindowSize) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  prefs::PlayerPrefs::SetString(content::kGamePlayTutorialSaveName, content::kGamePlayTutorialSaveName);
  // Cleared before the load, so that the city scene starts with the drift mode off.
  AppValueFlags::Held()->DriftModeActive = false;
  AppValueSceneLoad::Held()->LoadScene(AppValueSceneLoad::Held()->SceneModeCityIndex);
  ASSERT_TRUE(game.RunUntil(
      [] {
        // Both the vehicle and the driving screen must be there, as the scene's manager can exist
        // before either. The instance and the screen are tested for null before they are read,
        // since this runs on frames where they may be missing.
        const CityModeManager* m = CityModeManager::Instance.get();
        return m && m->currentVehicleData.VehiclePrefab && menu_start::Screen() &&
               menu_start::Screen()->name == "GamePlay(Clone)";
      },
      30));
  game.RunFor(1);
  if (auto* traffic = game.world().FindObjectOfType<EnvironmentalController>()) testing_support::SwitchOffTraffic(*traffic);
  CityModeManager& manager = *CityModeManager::Instance;
  // Asks for the cargo story's offer directly, so the test needs no drive to the place where it
  // starts.
  manager.UIModeCheck(ModeStoriesList::Cargo);
  game.RunFor(1);
  EXPECT_EQ(Joined(FaultsNow("/GamePlay(Clone)/")), "") << "the offer";
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "AcceptButton"));
  // Accepting does not have to start the mission at once; the panel is looked at only after the
  // manager reports the start and a further second has passed.
  ASSERT_TRUE(game.RunUntil([&] { return manager.GameModeStartActive; }, 5));
  game.RunFor(1);
  EXPECT_EQ(Joined(FaultsNow("/GamePlay(Clone)/")), "") << "the mission";
}

// Finds a screen by its component type instead of its root's name; the multiplayer test waits on
// this after each step.
template <class Screen>
bool On() {
  return testing_support::ShownScreen<Screen>() != nullptr;
}

// A multiplayer room's lobby, its match's driving screen and its pause screen, met with a bare
// peer that joins, gets ready and loads the map.
TEST(InterfaceLayoutCheckTest, TheMultiplayerLobbyMatchAndPauseReadAtEachWindowSize) {
  testing_support::MatchFixture m;
  // Stored before the menu loads, so that consent counts as given and the main menu can come up.
  prefs::PlayerPrefs::SetString("PrivacyConfirm", "Accepted");
  m.game.LoadMenu();
  m.Frame();
  for (const auto& record : VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData) {
    const std::string path = "Vehicles/" + record.VehicleResourcesName;
    // Vehicles without a template get an empty one, so that their paths resolve when a match asks
    // for them. Those already registered are left alone.
    if (!m.game.world().resources().Exists(path)) m.game.world().resources().RegisterTemplate(path, [](engine::GameObject&) {});
  }
  ASSERT_TRUE(m.Until([] { return On<UIPhotonMainMenu>(); }, 60));
  // The ticket is given before connecting and for the same id and name as the connect call uses.
  m.GiveTicket("player-1", "Deniz");
  PhotonMultiplayerManager::Instance->ConnectToRegionMaster("player-1", "Deniz");
  // The manager's flag and the client's own state are both awaited, so the multiplayer button is
  // pressed only when the two agree that the lobby is reached.
  ASSERT_TRUE(m.Until([&] { return PhotonMultiplayerManager::Instance->PhotonNetworkActive && m.client().InLobby(); }, 10));
  testing_rooms::ScriptedRoomPeer& ann = m.AddPeer("Ann");
  m.For(0.2);
  ann.client().JoinLobby();

  ASSERT_TRUE(Press(m, "MultiplayerButton"));
  ASSERT_TRUE(m.Until([] { return On<UIPhotonShowRoom>(); }, 5));
  ASSERT_TRUE(Press(m, "CreateButton"));
  ASSERT_TRUE(m.Until([] { return On<UIPhotonInRoom>(); }, 5));
  // Taken from the client once it is in its room, so the peer joins this very room and no name has
  // to be fixed in the test.
  const std::string room = m.client().Room().name;
  m.For(1);
  ann.Join(room);
  ASSERT_TRUE(m.Until([&] { return ann.client().InRoom(); }, 2));
  // The bare peer has no game to fill in its player record, so the test writes one and publishes
  // it as JSON, with the first vehicle of the dataset; at() throws if that is empty. Readiness is
  // a separate property, sent after the record.
  PlayerData record;
  record.PlayerName = "Ann";
  record.myVehicleData = VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData.at(0);
  ann.Publish({{"pd", json::Write(record)}});
  ann.Publish({{"IsPlayerReady", true}});
  m.For(1);
  EXPECT_EQ(Joined(FaultsNow("/UIPhotonInRoom(Clone)/")), "") << "the lobby";

  ASSERT_TRUE(Press(m, "StartGameButton"));
  // The property must already be in the room as a 32-bit integer, for the result is dereferenced
  // directly. The number is then compared with the active scene's build index to tell when the map
  // has loaded.
  const int map = *rooms::Find<std::int32_t>(m.client().Room().properties, "map");
  ASSERT_TRUE(m.Until([&] { return m.game.world().scenes().activeSceneBuildIndex() == map; }, 10));
  // The peer loads no scene of its own, so it reports what a real player's game would: its number,
  // that the level is loaded, and the call to the room's master. The match is awaited only after
  // these.
  ann.Publish({{"pNr", 1}});
  ann.Publish({{"PlayerLoadedLevel", true}});
  ann.Call(999, "RPC_LoadedGameScene", rooms::CallTarget::Master, {});
  ASSERT_TRUE(m.Until([] { return PhotonOnJoined::Instance->GameStartActive && On<UIPhotonGamePlay>(); }, 15));
  m.For(1);
  EXPECT_EQ(Joined(FaultsNow("/UIPhotonGamePlay(Clone)/")), "") << "the match";
  ASSERT_TRUE(Press(m, "ChatButton"));
  m.For(0.5);
  EXPECT_EQ(Joined(FaultsNow("/UIPhotonGamePlay(Clone)/")), "") << "the chat";
  // The second press closes the chat, so that the player list is looked over without it.
  ASSERT_TRUE(Press(m, "ChatButton"));
  ASSERT_TRUE(Press(m, "PlayerListButton"));
  m.For(0.5);
  EXPECT_EQ(Joined(FaultsNow("/UIPhotonGamePlay(Clone)/")), "") << "the player list";
  ASSERT_TRUE(Press(m, "PauseButton"));
  ASSERT_TRUE(m.Until([] { return On<UIPhotonGamePause>(); }, 3));
  m.For(0.5);
  EXPECT_EQ(Joined(FaultsNow("/UIPhotonGamePause(Clone)/")), "") << "the pause";
}

TEST(InterfaceLayoutCheckTest, TheLoadingScreenReadsAtEachWindowSize) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  ASSERT_TRUE(UILoading::Instance);
  // As it comes up, before its cover darkens, and once it has.
  UILoading::Instance->LoadingActive();
  // A single frame, so the cover is caught near the start of its fade; the half second further
  // down takes it to the dark state.
  game.RunFrame();
  // Proves that the loading screen is really up. Otherwise an empty list of faults could just mean
  // that there was nothing to look at.
  ASSERT_NE(app::LoadingProgress(), nullptr);
  EXPECT_EQ(Joined(FaultsNow("UILoadingContainer")), "");
  game.RunFor(0.5f);
  EXPECT_EQ(Joined(FaultsNow("UILoadingContainer")), "");
}

// The messages that come and go over any screen: in every language, the longest badge banner
// and the two failure toasts, shown together as a bad moment can show them.
TEST(InterfaceLayoutCheckTest, TheToastsAndBannersReadInEveryLanguageAtEachWindowSize) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  ASSERT_TRUE(LanguageManager::Instance && UIToastMessageController::Instance && NotificationManager::Instance);
  LanguageManager& texts = *LanguageManager::Instance;
  for (const LanguageList language : {LanguageList::TR, LanguageList::EN, LanguageList::PT, LanguageList::ES,
                                      LanguageList::DE, LanguageList::RU, LanguageList::FR}) {
    SCOPED_TRACE(std::string(engine::EnumName(language)));
    // CheckLanguage reads the stored choice, so the preference has to be written first. The texts
    // below are fetched after it, anew for each language.
    prefs::PlayerPrefs::SetString("Language", std::string(engine::EnumName(language)));
    texts.CheckLanguage();
    const std::vector<std::string>& names = texts.AchievementsNameText;
    const std::vector<std::string>& descriptions = texts.AchievementsDescText;
    ASSERT_FALSE(names.empty());
    ASSERT_EQ(names.size(), descriptions.size());
    // The banner shows name and description together, so their lengths are added: 10 + 40 beats 20
    // + 25. Sizes are in bytes, where a Cyrillic letter in UTF-8 takes two, but the comparison
    // stays within one language. On a tie the earlier badge is kept.
    size_t longest = 0;
    for (size_t i = 1; i < names.size(); ++i) {
      if (names[i].size() + descriptions[i].size() > names[longest].size() + descriptions[longest].size()) longest = i;
    }
    NotificationManager::Instance->ShowNotification(NotificationType::Badge, 1,
                                                    texts.CongratulationsText + " " + names[longest],
                                                    descriptions[longest], 3);
    // Each failure toast with its longest reason.
    std::string saveToast, decalToast;
    for (const StorageFailure reason : {StorageFailure::DiskFull, StorageFailure::ReadOnly, StorageFailure::NoPermission,
                                        StorageFailure::FileInTheWay, StorageFailure::FolderInTheWay,
                                        StorageFailure::Busy, StorageFailure::Other}) {
      // The two toasts are measured separately, as the longest reason for one need not be the
      // longest for the other; both start empty, so the first non-empty text is taken.
      const std::string save = storage_failure::WithReason(SaveFailureToast::Text(language), reason, language);
      const std::string decal = DecalController::SaveFailedHint(language, reason);
      if (save.size() > saveToast.size()) saveToast = save;
      if (decal.size() > decalToast.size()) decalToast = decal;
    }
    // Both toasts are queued before the game runs again, right after the banner, so the three are
    // up together and any overlap between them is found.
    UIToastMessageController::Instance->ShowToast(ToastType::Long, saveToast, engine::Color::Black());
    UIToastMessageController::Instance->ShowToast(ToastType::Long, texts.FailText + "\n" + decalToast,
                                                  engine::Color::Black());
    // Once they have come in; all gone again before the next language.
    game.RunFor(0.5);
    // Bare words here, not a root's path, so a fault counts wherever the word occurs in it. A text
    // over the 3D view passes either filter and is reported by both checks.
    EXPECT_EQ(Joined(FaultsNow("Toast")), "");
    EXPECT_EQ(Joined(FaultsNow("Notification")), "");
    game.RunFor(6);
  }
}

}  // namespace
