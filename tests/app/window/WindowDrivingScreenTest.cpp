// The driving screens as the window draws them in this process: the minimap in its frame in a
// match and in the mission city, read back from their pictures, and another player's name over
// their car.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/ScreenSource.h"
#include "app/window/InterfaceDrawList.h"
#include "app/window/InterfaceLayout.h"
#include "app/window/WindowFrontEnd.h"
#include "driving/DrivingScreen.h"
#include "frame/VehicleDatasetManager.h"
#include "modes/CityModeManager.h"
#include "modes/EnvironmentalController.h"
#include "modes/ModeStoriesController.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/PlayerData.h"
#include "multiplayer/UIPhotonGamePlay.h"
#include "multiplayer/UIPhotonInRoom.h"
#include "frame/UIPhotonMainMenu.h"
#include "multiplayer/UIPhotonShowRoom.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/ScreenReader.h"
#include "tests/app/window/WindowRun.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/platform/render/HiddenWindow.h"
#include "tests/support/CityTestHelpers.h"
#include "tests/support/MatchFixture.h"
#include "tests/support/ShownScreens.h"

namespace {

using testing_support::ShownRoots;

// Draws driving screens into a hidden window and judges what comes out. A fixture brings the game
// to the wanted moment, a Shooter opens a window over that world, and each shot is drawn, saved as
// a PNG and read back as pixels. The minimap checks measure shares of colour in one picture, the
// rev counter check compares two pictures, and the name tag check reads the overlay items of the
// last drawn frame. A shot does not advance the game, so a test must run it first.
constexpr int kWidth = app::WindowFrontEnd::kWidth;
constexpr int kHeight = app::WindowFrontEnd::kHeight;


// Turns the lookup into a yes or no, so the waits below can poll until a screen of this type is
// up.
template <class Screen>
bool On() {
  return testing_support::ShownScreen<Screen>() != nullptr;
}

// A hidden window over the game's world: draws what is shown now and reads it back.
struct Shooter {
  explicit Shooter(engine::World& world) {
    std::string error;
    // Lives until the constructor ends, so it spans both the opening and the first pass over the
    // events.
    render::test::SdlStartLeaks sdlStart;
    window = app::WindowFrontEnd::Open(world, error, true);
    // Not a fatal assertion, which a constructor can't hold. The window may therefore stay null,
    // and Shoot has to allow for that.
    EXPECT_NE(window, nullptr) << error;
    // Takes up the events that came with the opening before the first picture.
    if (window) window->HandleEvents();
  }
  window_run::Picture Shoot(const std::string& name) {
    // Without a window the caller gets an empty picture, which is why the tests compare its width
    // before they read pixels.
    if (!window) return {};
    window->Draw();
    const auto path = window_run::Screenshot(name);
    std::string error;
    EXPECT_TRUE(window->Screenshot(path.string(), error)) << error;
    return window_run::ReadPng(path);
  }
  // Opened over the game's world, so each test declares its Shooter after the game and the window
  // is destroyed first.
  std::unique_ptr<app::WindowFrontEnd> window;
};

// The map shows: its frame at the top left, and the city filling the picture inside it, not the
// empty ground colour beyond the city's edge.
void ExpectMapInItsFrame(const window_run::Picture& picture) {
  const std::optional<engine::Rect> frame = app::InterfaceDrawList::MinimapBox(kWidth, kHeight);
  ASSERT_TRUE(frame) << "no minimap";
  ASSERT_EQ(picture.width, kWidth);
  // The frame's distance from the window's left edge serves as the unit for the insets. With a
  // frame at 16, 16 and 200 px square, the inside starts at 48, 48 and is 136 px square, well
  // within the border.
  const float margin = frame->x;
  const engine::Rect inside{frame->x + 2 * margin, frame->y + 2 * margin, frame->width - 4 * margin,
                            frame->height - 4 * margin};
  const engine::Color beyond{0.12f, 0.13f, 0.15f, 1};
  // Less than a tenth of the inside may have the empty ground's colour; a map that drew nothing
  // but ground would be far above that.
  EXPECT_LT(window_run::ShareLike(picture, inside, beyond, 0.03f), 0.1f);
  // The frame's own dark edge round it.
  const engine::Rect edge{frame->x, frame->y, frame->width, margin * 0.8f};
  // Dark means that the three channels add up to less than 0.75, an average below 0.25 each. Over
  // nine tenths of the strip along the frame's top must be that dark.
  EXPECT_GT(window_run::ShareWhere(picture, edge, [](const engine::Color& c) { return c.r + c.g + c.b < 0.75f; }), 0.9f);
}

// The speed card's rev counter: the needle the screen turns by the engine's speed is drawn,
// so its dial's pixels change with the engine's speed and nothing else on the screen does.
TEST(WindowDrivingScreenTest, TheRevCountersNeedleTurnsWithTheEnginesSpeed) {
  CARPARK_NEEDS_DISPLAY();
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  ASSERT_TRUE(testing_support::EnterParkingCity(game));
  game.RunFor(1);
  const DrivingScreen* screen = nullptr;
  for (engine::GameObject* root : ShownRoots()) {
    if (const auto* s = root->GetComponent<DrivingScreen>(); s && s->isActiveAndEnabled()) screen = s;
  }
  ASSERT_NE(screen, nullptr);
  engine::GameObject* needle = screen->RPMNeedle.get();
  ASSERT_NE(needle, nullptr);
  // Laid out at the window's own size, so the dial's rectangle can be used directly as pixel
  // positions in the pictures.
  const app::InterfaceLayout layout(app::CurrentScreens(), app::CurrentPopups(), app::CurrentOverlays(), kWidth, kHeight);
  const app::InterfaceBox* dial = layout.Find(*needle);
  ASSERT_NE(dial, nullptr);
  // The count expected below grows with this width, so a collapsed box would make that check mean
  // almost nothing.
  ASSERT_GT(dial->rect.width, 10);
  Shooter shooter(game.world());
  // As the screen turns it: an idling engine, then one at 6,000 rpm.
  std::vector<window_run::Picture> pictures;
  for (const float rpm : {800.0f, 6000.0f}) {
    // Gives about -5.3 for 800 and -40 for 6000. The game is not run between the two shots, so the
    // needle is the only thing that was changed.
    needle->transform().localRotation = engine::Quaternion::Euler(0, 0, -rpm / 150);
    pictures.push_back(shooter.Shoot("rev-counter-" + std::to_string(static_cast<int>(rpm)) + ".png"));
    ASSERT_EQ(pictures.back().width, kWidth);
  }
  // Counts the pixels that differ between the two pictures. The right and bottom limits are
  // excluded, and the area is clipped to the picture so that a box reaching past the window reads
  // nothing outside it.
  auto differing = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x) {
        const engine::Color a = pictures[0].At(x, y), b = pictures[1].At(x, y);
        // The comparison adds one or nothing. Differences of all three channels are summed first,
        // so small changes of shade stay under the limit.
        n += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.3f;
      }
    }
    return n;
  };
  const engine::Rect& r = dial->rect;
  const int inside = differing(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.width),
                               static_cast<int>(r.y + r.height));
  // A needle is thin, so the bar is low: a dial 200 px wide needs more than 60 changed pixels.
  EXPECT_GT(inside, static_cast<int>(r.width * 0.3f)) << "the needle's pixels";
  // The dial is part of the whole picture, so equal counts prove that no pixel outside it changed.
  EXPECT_EQ(differing(0, 0, kWidth, kHeight), inside) << "only the dial changes";
}

TEST(WindowDrivingScreenTest, TheMinimapFillsItsFrameInTheMissionCityWhileAMissionCarIsDriven) {
  CARPARK_NEEDS_DISPLAY();
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  ASSERT_TRUE(testing_support::EnterMissionCity(game));
  // The city may have no traffic controller, in which case there is nothing to switch off.
  if (auto* traffic = game.world().FindObjectOfType<EnvironmentalController>()) testing_support::SwitchOffTraffic(*traffic);
  Shooter shooter(game.world());
  game.RunFor(1);
  ExpectMapInItsFrame(shooter.Shoot("mission-city-map.png"));

  CityModeManager& manager = *CityModeManager::Instance;
  manager.UIModeCheck(ModeStoriesList::Cargo);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "AcceptButton"));
  // The second picture must wait for the mission to have started, or it would show the same state
  // as the first.
  ASSERT_TRUE(game.RunUntil([&] { return manager.GameModeStartActive; }, 5));
  game.RunFor(1);
  ExpectMapInItsFrame(shooter.Shoot("mission-car-map.png"));
}

TEST(WindowDrivingScreenTest, TheMinimapFillsItsFrameAndTheOtherCarWearsItsNameInAMatch) {
  CARPARK_NEEDS_DISPLAY();
  testing_support::MatchFixture m;
  // Stored before the menu loads, because the test goes on to wait for the multiplayer menu and
  // never accepts the terms itself.
  prefs::PlayerPrefs::SetString("PrivacyConfirm", "Accepted");
  m.game.LoadMenu();
  m.Frame();
  for (const auto& record : VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData) {
    const std::string path = "Vehicles/" + record.VehicleResourcesName;
    if (!m.game.world().resources().Exists(path)) m.game.world().resources().RegisterTemplate(path, [](engine::GameObject&) {});
  }
  // Reports whether the press was done, then runs one frame so the game can react before the next
  // step.
  auto press = [&](std::string_view name) {
    const bool done = ui::PressButton(ShownRoots(), name) == ui::ActionResult::Done;
    m.Frame();
    return done;
  };
  ASSERT_TRUE(m.Until([] { return On<UIPhotonMainMenu>(); }, 60));
  m.GiveTicket("player-1", "Deniz");
  PhotonMultiplayerManager::Instance->ConnectToRegionMaster("player-1", "Deniz");
  // Both must hold: the manager's own flag and the client's place in the lobby.
  ASSERT_TRUE(m.Until([&] { return PhotonMultiplayerManager::Instance->PhotonNetworkActive && m.client().InLobby(); }, 10));
  testing_rooms::ScriptedRoomPeer& ann = m.AddPeer("Ann");
  m.For(0.2);
  ann.client().JoinLobby();
  ASSERT_TRUE(press("MultiplayerButton"));
  ASSERT_TRUE(m.Until([] { return On<UIPhotonShowRoom>(); }, 5));
  ASSERT_TRUE(press("CreateButton"));
  ASSERT_TRUE(m.Until([] { return On<UIPhotonInRoom>(); }, 5));
  // Ann joins by name, so the name can be read only once the own client is in its room.
  const std::string room = m.client().Room().name;
  m.For(1);
  ann.Join(room);
  ASSERT_TRUE(m.Until([&] { return ann.client().InRoom(); }, 2));
  PlayerData record;
  record.PlayerName = "Ann";
  record.myVehicleData = VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData.at(0);
  // Ann's player record goes out as JSON with the first vehicle of the dataset, and then her ready
  // flag, both before the start button is pressed.
  ann.Publish({{"pd", json::Write(record)}});
  ann.Publish({{"IsPlayerReady", true}});
  m.For(1);
  ASSERT_TRUE(press("StartGameButton"));
  // The map number is read from the room after the start is pressed, and is then used to recognise
  // the loaded scene and to find the map's start places.
  const int map = *rooms::Find<std::int32_t>(m.client().Room().properties, "map");
  ASSERT_TRUE(m.Until([&] { return m.game.world().scenes().activeSceneBuildIndex() == map; }, 10));
  // Ann reports her number and her loaded level only after the own client's scene is active. The
  // wait that follows needs both the start flag and the play screen.
  ann.Publish({{"pNr", 1}});
  ann.Publish({{"PlayerLoadedLevel", true}});
  ann.Call(999, "RPC_LoadedGameScene", rooms::CallTarget::Master, {});
  ASSERT_TRUE(m.Until([] { return PhotonOnJoined::Instance->GameStartActive && On<UIPhotonGamePlay>(); }, 15));
  Shooter shooter(m.game.world());
  m.For(1);
  ExpectMapInItsFrame(shooter.Shoot("match-map.png"));

  // Ann's car at her start ahead: her name over it on a backing, none over the own car.
  const MultiplayerMaps* played = nullptr;
  for (const MultiplayerMaps& each : PhotonOnJoined::Instance->multiplayerMapList) {
    if (each.MapBuildIndex == map) played = &each;
  }
  // The second start place is used next, so a map with one place or none has to stop the test
  // here.
  ASSERT_TRUE(played && played->multiplayerSpawnPoints.size() > 1);
  const auto& p = played->multiplayerSpawnPoints.at(1);
  const auto q = engine::Quaternion::Euler(p.StartRotation.x, p.StartRotation.y, p.StartRotation.z);
  // Seven numbers place the car: three for the position and four for the rotation, converted from
  // the map's angles just above.
  ann.Instantiate("VehiclesPhoton/" + PhotonOnJoined::Instance->currentVehicleData.vehicleData.VehiclePhotonResourcesName,
                  {p.StartPosition.x, p.StartPosition.y, p.StartPosition.z, q.x, q.y, q.z, q.w});
  m.For(2);
  ASSERT_TRUE(shooter.window);
  // The picture itself is not examined; this draws a new frame, now with Ann's car in it, for the
  // overlay check below.
  shooter.Shoot("match-name-tag.png");
  const render::Frame& frame = shooter.window->LastFrame();
  std::vector<engine::Rect> backings;
  int tags = 0;
  for (const render::Item2D& item : frame.overlay) {
    // Quads are gathered in drawing order, so a backing counts only if it comes before the text it
    // lies behind.
    if (const auto* quad = std::get_if<render::Quad2D>(&item)) backings.push_back(quad->rect);
    const auto* text = std::get_if<render::Text2D>(&item);
    if (!text) continue;
    EXPECT_NE(text->text, "Deniz") << "the own car wears no tag";
    if (text->text != "Ann") continue;
    ++tags;
    const engine::Rect& r = text->rect;
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= kWidth && r.y + r.height <= kHeight);
    bool backed = false;
    for (const engine::Rect& b : backings) {
      // The backing must hold the whole word: text from x 600 to 660 needs a quad that starts at
      // 600 or before and ends at 660 or after, and likewise in height.
      backed = backed || (b.x <= r.x && b.y <= r.y && b.x + b.width >= r.x + r.width && b.y + b.height >= r.y + r.height);
    }
    EXPECT_TRUE(backed) << "Ann's tag has no backing";
    // Above the middle of the road ahead, not at a corner of the window.
    EXPECT_LT(r.y + r.height, kHeight * 0.6f);
    // In a window 1280 px wide the tag's centre must lie between 320 and 960.
    EXPECT_NEAR(r.x + r.width / 2, kWidth / 2.0f, kWidth * 0.25f);
  }
  // Without this count, a frame with no tag at all would pass, as the checks in the loop would
  // never run.
  EXPECT_EQ(tags, 1);
}

}  // namespace
