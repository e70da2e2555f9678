/*
 * Runs the main menu in a started game and checks its texts, buttons, network line, region picker,
 * season values, avatar and showroom. The fixture brings the menu on screen; the tests then set
 * the state of the managers or the stored preferences directly, and reopen the menu or run a frame
 * so that it takes them up. Network values show after a frame, while regions and stored
 * preferences are set before the menu is reopened. Presses go through the visible buttons, and
 * events are compared from a count taken just before the press.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "frame/AppValueNames.h"
#include "frame/AppValuePlayerRecord.h"
#include "frame/AutoQualityDetect.h"
#include "frame/NotificationManager.h"
#include "frame/UIMainMenu.h"
#include "frame/UIManager.h"
#include "frame/UIPhotonMainMenu.h"
#include "garage/GarageManager.h"
#include "modes/ParkLevelController.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "platform/device/Device.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/DailyRewardTimeManager.h"
#include "tests/frame/MainMenuFixture.h"

namespace {

using prefs::PlayerPrefs;
using Strings = std::vector<std::string>;

bool Contains(const Strings& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

struct MainMenuTest : testing_support::MainMenuFixture {
  PhotonMultiplayerManager& photon() { return *PhotonMultiplayerManager::Instance; }

  // Stands in for a connection by setting the manager's fields; the frame lets the menu pick them
  // up before a test reads its line or buttons.
  void Connect(int ping, int players, int fake) {
    photon().PhotonNetworkActive = true;
    photon().Ping = ping;
    photon().CountOfPlayers = players;
    photon().FakePlayerCount = fake;
    game.RunFrame();
  }

  // Names three regions but enables only two, in the order us, eu, so a list built from this shows
  // neither Asia nor the order of the names. Tests reopen the menu afterwards so that it is
  // enabled with the regions known.
  void DeliverRegions() {
    photon().regionsDataClasses = {{"eu", "Europe"}, {"us", "USA"}, {"asia", "Asia"}};
    photon().EnabledRegionCodes = Strings{"us", "eu"};
    photon().CurrentRegionCode = "us";
  }

  // Needs the menu to be on screen, since Menu() is used without a null check.
  std::string NetworkLine() { return Menu()->NetworkInfoText->text; }

  Strings RegionEntries() {
    Strings out;
    for (engine::Transform* entry : Menu()->ServerSelectContent->transform().Children()) {
      // Entries of an earlier list can still be children while they wait to be destroyed; counting
      // them would make a rebuilt list look doubled.
      if (entry->gameObject().IsPendingDestroy()) continue;
      out.push_back(entry->GetChild(0)->gameObject().GetComponent<ui::Text>()->text);
    }
    return out;
  }
};

TEST_F(MainMenuTest, StartUpWithConsentShowsTheMenuItsBarAndItsButtonsToTheScreenReader) {
  const Strings texts = ScreenTexts();
  // The texts come back with their colour tags, so the network line is compared with its markup.
  for (const char* expected : {"CAREER", "GARAGE", "CAR SHOP", "SEASON 1", "% 0 COMPLETED", "SEASON PROGRESS",
                               "NETWORK STATUS = <color=red>NOT CONNECTED</color>", "20,000", "STORE",
                               "OTHER GAMES", "SETTINGS"}) {
    EXPECT_TRUE(Contains(texts, expected)) << expected;
  }
  // Not connected: no multiplayer button and no region picker, the sign-in instead.
  EXPECT_FALSE(Contains(texts, "MULTIPLAYER"));
  const Strings buttons = ButtonNames(Screens());
  for (const char* expected : {"PlayerAvatarButton", "CareerButton", "LoginButton", "GarageButton", "CarShopButton",
                               "LuckyWheelButton", "BadgesButton", "DailyRewardButton", "GiftButton",
                               "DiscordButton", "MoneyButton", "GoldButton", "StoreButton", "OtherGamesButton",
                               "SettingsButton", "QuitButton"}) {
    EXPECT_TRUE(Contains(buttons, expected)) << expected;
  }
  EXPECT_FALSE(Contains(buttons, "MultiplayerButton"));
  EXPECT_FALSE(Contains(buttons, "ServerSelectButton"));
  EXPECT_TRUE(game.Sent("Counter_UI_Start:MainMenu"));
}


TEST_F(MainMenuTest, AnOfflineStartShowsTheGeneratedDriverNameAfterEveryRefresh) {
  // No platform account here: the sign-in fails and the record gets a generated name that
  // the store never had; the refreshes re-read the store and must keep it.
  const std::string name = AppValuePlayerRecord::Held()->playerData.name;
  ASSERT_EQ(name.rfind("Player", 0), 0u) << name;
  // The generated name is "Player" followed by four more characters, ten in all.
  ASSERT_EQ(name.size(), std::string("Player").size() + 4);
  for (int refresh = 0; refresh < 2; ++refresh) {
    ReopenMenu();
    EXPECT_EQ(Menu()->PlayerNameText->text, name);
    EXPECT_TRUE(Contains(ScreenTexts(), name));
  }
}
TEST_F(MainMenuTest, StatusLineColoursThePingAndAddsTheExtraCountToTheOnlinePlayers) {
  struct Case {
    int ping;
    const char* colour;
  };
  // Takes the values on both sides of each limit: green up to 299, yellow from 300 to 449, red
  // from 450. The player count is 12 + 9000 = 9012, written without a thousands separator.
  for (const Case& c : {Case{299, "green"}, Case{300, "yellow"}, Case{449, "yellow"}, Case{450, "red"}}) {
    Connect(c.ping, 12, 9000);
    EXPECT_EQ(NetworkLine(), "<color=" + std::string(c.colour) + ">PING = " + std::to_string(c.ping) +
                                 "ms</color> | NETWORK STATUS = <color=green>CONNECTED</color> | ONLINE PLAYER = 9012")
        << c.ping;
  }
  const Strings buttons = ButtonNames(Screens());
  EXPECT_TRUE(Contains(buttons, "MultiplayerButton"));
  EXPECT_TRUE(Contains(buttons, "ServerSelectButton"));
  EXPECT_FALSE(Contains(buttons, "LoginButton"));

  // Clearing this one flag is enough to bring back the offline line and the sign-in button; the
  // ping and counts left from before must not show.
  photon().PhotonNetworkActive = false;
  game.RunFrame();
  EXPECT_EQ(NetworkLine(), "NETWORK STATUS = <color=red>NOT CONNECTED</color>");
  EXPECT_FALSE(Contains(ButtonNames(Screens()), "MultiplayerButton"));
  EXPECT_TRUE(Contains(ButtonNames(Screens()), "LoginButton"));
}

TEST_F(MainMenuTest, OnlineCountFollowsTheOffsetTheRoomManagerDrawsEveryFiveSeconds) {
  // The offset starts at 0, so a value within the range below can only have been drawn by the
  // manager itself.
  Connect(80, 5, 0);
  for (int i = 0; i < 3; ++i) {
    game.RunFor(5);
    game.RunFrame();  // the line shows the offset drawn before this frame
    const std::string line = NetworkLine();
    // The count is the last word of the line, so the text after the last space holds just its
    // digits.
    const int shown = std::stoi(line.substr(line.rfind(' ') + 1));
    EXPECT_EQ(shown, 5 + photon().FakePlayerCount);
    EXPECT_GE(photon().FakePlayerCount, 8000);
    EXPECT_LE(photon().FakePlayerCount, 11999);
  }
}

TEST_F(MainMenuTest, EachButtonOpensItsScreenOrPopupAndSendsItsEvents) {
  // The events must match exactly and in order. An empty check means that they alone are compared.
  // GarageButton and CarShopButton send the same event, so only the flag in their checks tells
  // them apart.
  struct Case {
    const char* button;
    Strings events;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"CareerButton", {"Counter_UI_Start:SelectMode"}, {}},
      {"GarageButton", {"Counter_UI_Start:CarShop"}, [] { EXPECT_TRUE(GarageManager::Instance->ShowOnlyMyOwnVehicles); }},
      {"CarShopButton", {"Counter_UI_Start:CarShop"}, [] { EXPECT_FALSE(GarageManager::Instance->ShowOnlyMyOwnVehicles); }},
      {"PlayerAvatarButton", {"Counter_UI_Start:UIPlayerProfileAvatar"}, {}},
      {"LuckyWheelButton", {"Counter_Button_LuckyWheel:", "Counter_UI_Start:LuckyWheel"}, {}},
      {"BadgesButton", {"Counter_UI_Start:UIAchievements"}, {}},
      {"DailyRewardButton", {"Counter_UI_Start:DailyReward"},
       [] { EXPECT_TRUE(DailyRewardTimeManager::Instance->CloseButtonActive); }},
      {"GiftButton", {"Counter_UI_Start:Store", "Counter_Button_Store:"},
       [] {
         // The events of the gift button name only the store, so its own effects are read from the
         // scroll position and the gift flag.
         EXPECT_FLOAT_EQ(UIManager::Instance->ScrollRectPositionValue, 0.19f);
         EXPECT_TRUE(NotificationManager::Instance->NotificationGift);
       }},
      {"LoginButton", {},
       [this] {
         // The sign-in sends no event, so its toast is the sign that the press worked. It is
         // looked for among all visible texts, not only those on the screen layer.
         const Strings shown = game.harness().VisibleTexts();
         EXPECT_TRUE(Contains(shown, "LOGIN TO PLAY GAMES IS STARTING..."));
       }},
      {"DiscordButton", {"Counter_Button_Discord:"},
       [] { EXPECT_EQ(device::Device::OpenedLinks(), Strings{"https://example.com/community"}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Counted anew for each button, so the events sent by ReopenMenu at the end of the previous
    // round are left out.
    const size_t before = EventCount();
    ASSERT_TRUE(Press(c.button));
    game.RunFor(1);
    EXPECT_EQ(EventsSince(before), c.events);
    if (c.check) c.check();
    ReopenMenu();
  }
  // The gift mark stays hidden for the rest of the menu scene.
  EXPECT_FALSE(Menu()->NotificationGift->activeSelf());
}

TEST_F(MainMenuTest, MultiplayerWhileDisconnectedToastsAndOnlyStoresTheNewMarkKey) {
  const size_t before = EventCount();
  // Called directly because the button is hidden while disconnected, so a press by name would not
  // find it.
  Menu()->SetMultiplayerButton();
  game.RunFor(0.5);
  EXPECT_TRUE(Contains(game.harness().VisibleTexts(), "LOGIN FAILED"));
  EXPECT_EQ(PlayerPrefs::GetString("MultiplayerButtonUIPhotonGamePlay"), "NotificationDisabled");
  EXPECT_TRUE(EventsSince(before).empty());
  EXPECT_NE(Menu(), nullptr);
}

TEST_F(MainMenuTest, MultiplayerWhileConnectedHidesTheCarOpensTheRoomListAndCountsOnce) {
  // The regions must be known before the menu is enabled again. Without them the stored key does
  // not hide the "new" mark, as the test without a region list shows, and the last check here
  // would fail.
  DeliverRegions();
  ReopenMenu();
  Connect(50, 1, 9000);
  // Before the first press the "new" mark shows.
  EXPECT_TRUE(Menu()->NotificationNew->activeInHierarchy());
  GarageManager& garage = *GarageManager::Instance;
  // The model is looked up before the press, so that it can be checked once the room list has
  // taken the place of the menu.
  engine::GameObject* car = garage.VehicleDataList.at(static_cast<size_t>(garage.GetSelectVehicle())).VehiclePrefab.get();

  const size_t before = EventCount();
  ASSERT_TRUE(Press("MultiplayerButton"));
  game.RunFor(1);
  EXPECT_EQ(EventsSince(before), (Strings{"Counter_Button_Multiplayer:", "Counter_UI_Start:UIPhotonShowRoom"}));
  ASSERT_NE(car, nullptr);
  EXPECT_FALSE(car->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetString("MultiplayerButtonUIPhotonGamePlay"), "NotificationDisabled");

  ReopenMenu();
  EXPECT_FALSE(Menu()->NotificationNew->activeSelf());
}

TEST_F(MainMenuTest, RegionPickerListsTheServiceRegionsThenAutomaticAndChoosesOne) {
  DeliverRegions();
  ReopenMenu();
  Connect(50, 1, 9000);
  // The current region is held as the code us, while the label and the selected name use its
  // display name.
  EXPECT_EQ(Menu()->ServerSelectText->text, "USA");
  EXPECT_EQ(photon().SelectedRegionName, "USA");
  EXPECT_FALSE(Menu()->ServerSelectScrollView->activeSelf());

  ASSERT_TRUE(Press("ServerSelectButton"));
  EXPECT_TRUE(Menu()->ServerSelectScrollView->activeSelf());
  // The list follows the enabled codes, us then eu, and adds Automatic at the end. Asia has a name
  // but is not enabled, so it is missing.
  EXPECT_EQ(RegionEntries(), (Strings{"USA", "Europe", "Automatic"}));

  // The shown region's own label closes the list: it is the region already chosen.
  ASSERT_TRUE(Press("USA"));
  EXPECT_FALSE(Menu()->ServerSelectScrollView->activeSelf());
  EXPECT_EQ(photon().SelectedRegionName, "USA");
  ASSERT_TRUE(Press("ServerSelectButton"));
  ASSERT_TRUE(Menu()->ServerSelectScrollView->activeSelf());

  ASSERT_TRUE(Press("Automatic"));
  EXPECT_FALSE(Menu()->ServerSelectScrollView->activeSelf());  // closed by the choice itself
  game.RunFrame();
  // Automatic also requests the code eu, so only RequestedBestRegion tells it apart from choosing
  // Europe, which requests eu with the flag off at the end of this test.
  EXPECT_EQ(photon().RequestedRegionCode, "eu");
  EXPECT_TRUE(photon().RequestedBestRegion);
  EXPECT_EQ(photon().SelectedRegionName, "Automatic");
  EXPECT_EQ(Menu()->ServerSelectText->text, "Automatic");
  EXPECT_FALSE(Menu()->ServerSelectScrollView->activeSelf());

  // Opening the list again rebuilds it rather than adding to it.
  ASSERT_TRUE(Press("ServerSelectButton"));
  game.RunFrame();
  EXPECT_EQ(RegionEntries(), (Strings{"USA", "Europe", "Automatic"}));
  ASSERT_TRUE(Press("Europe"));
  EXPECT_FALSE(Menu()->ServerSelectScrollView->activeSelf());
  game.RunFrame();
  EXPECT_EQ(photon().RequestedRegionCode, "eu");
  EXPECT_FALSE(photon().RequestedBestRegion);
  EXPECT_EQ(Menu()->ServerSelectText->text, "Europe");
}

TEST_F(MainMenuTest, WithoutARegionListTheLabelAndMarkStayAsDesignedAndTheListStaysEmpty) {
  // The mark is already dismissed in the store, so the fact that it still shows below comes from
  // the missing region list.
  PlayerPrefs::SetString("MultiplayerButtonUIPhotonGamePlay", "NotificationDisabled");
  ReopenMenu();
  Connect(50, 1, 9000);
  EXPECT_EQ(Menu()->ServerSelectText->text, "Automatic");
  EXPECT_TRUE(Menu()->NotificationNew->activeSelf());
  ASSERT_TRUE(Press("ServerSelectButton"));
  game.RunFrame();
  EXPECT_TRUE(RegionEntries().empty());
  // Opening the list must not request a region by itself.
  EXPECT_EQ(photon().RequestedRegionCode, "");
}

TEST_F(MainMenuTest, EnablingResetsTheModeCategoryAndShowsTheSeasonValues) {
  // Starts from 1 so that the reset to 0 can be seen; the default of -1 in the check below tells a
  // stored 0 from a missing key.
  PlayerPrefs::SetInt("GameModeCategoryIndex", 1);
  PlayerPrefs::SetInt("LevelIndex", 24);  // ten levels a season
  ReopenMenu();
  EXPECT_EQ(PlayerPrefs::GetInt("GameModeCategoryIndex", -1), 0);
  // Level index 24 is two full seasons of ten levels and four more, which gives season 3 with 4 of
  // 10 levels, or 40 percent, completed.
  EXPECT_EQ(Menu()->SeasonText->text, "SEASON 3");
  EXPECT_EQ(Menu()->ComplateText->text, "% 40 COMPLETED");
}

TEST_F(MainMenuTest, AvatarShowsTheListedPictureAndKeepsItForAnIndexOutsideTheList) {
  const std::vector<std::string>& avatars = AppValueNames::Held()->ProfileAvatarsNameList;
  AppValuePlayerRecord& values = *AppValuePlayerRecord::Held();
  ASSERT_GE(avatars.size(), 2u);
  auto& resources = game.world().resources();
  for (const std::string& name : avatars) {
    // Each listed picture needs a sprite under its path, because the avatar is checked by the name
    // of the sprite shown.
    if (!resources.Exists("PlayerProfile/" + name)) resources.RegisterAsset<engine::Sprite>("PlayerProfile/" + name);
  }
  UIPhotonMainMenu& menu = *Menu();
  auto show = [&](const char* index) {
    values.playerData.AvatarIndex = index;
    // Saved before the refresh, since a refresh reads the record back from the store and could
    // otherwise bring back the old index.
    values.PlayerDataSave(false);
    menu.UIUpdate();
    return menu.PlayerAvatarBG->SpriteName();
  };
  EXPECT_EQ(show("0"), avatars[0]);
  EXPECT_EQ(show("1"), avatars[1]);
  // These three depend on the order of the calls: index 1 was shown last, so an index past the
  // end, a negative one and one that is no number must all leave that picture in place.
  EXPECT_EQ(show("99"), avatars[1]);
  EXPECT_EQ(show("-1"), avatars[1]);
  EXPECT_EQ(show("x"), avatars[1]);
}

TEST_F(MainMenuTest, ShowroomShowsOnlyTheSelectedCar) {
  GarageManager& garage = *GarageManager::Instance;
  const int selected = garage.GetSelectVehicle();
  int shown = 0;
  for (size_t i = 0; i < garage.VehicleDataList.size(); ++i) {
    engine::GameObject* model = garage.VehicleDataList[i].VehiclePrefab.get();
    // A car without a loaded model counts as not shown.
    if (model && model->activeSelf()) {
      ++shown;
      EXPECT_EQ(static_cast<int>(i), selected);
    }
  }
  EXPECT_EQ(shown, 1);

  // A very-low device keeps only the selected car's model loaded.
  AutoQualityDetect::Instance->veryLowDeviceActive = true;
  ReopenMenu();
  int loaded = 0;
  for (size_t i = 0; i < garage.VehicleDataList.size(); ++i) {
    // Here the reference itself must be empty; a model that is loaded but hidden would still be
    // counted.
    if (garage.VehicleDataList[i].VehiclePrefab) {
      ++loaded;
      EXPECT_EQ(static_cast<int>(i), selected);
    }
  }
  EXPECT_EQ(loaded, 1);
}

TEST_F(MainMenuTest, PlainMainMenuFillsItsTextsAndResetsTheModeCategory) {
  PlayerPrefs::SetInt("GameModeCategoryIndex", 2);
  engine::GameObject& screen = game.world().CreateObject("PlainMainMenu");
  // The screen stays inactive while it is built, so the menu is not enabled before its text fields
  // are assigned.
  screen.SetActive(false);
  auto& menu = screen.AddComponent<UIMainMenu>();
  auto text = [&](const char* name) { return &game.world().CreateObject(name, &screen.transform()).AddComponent<ui::Text>(); };
  menu.PlayText = text("PlayText");
  menu.PlayerNameText = text("PlayerNameText");
  menu.SeasonText = text("SeasonText");
  menu.ComplateText = text("ComplateText");
  menu.ComplatedCareerText = text("ComplatedCareerText");
  AppValuePlayerRecord::Held()->playerData.name = "Driver 42";
  // Activating the screen fills the texts and resets the category at once; no frame runs before
  // the checks, so the driver name has to be set beforehand.
  screen.SetActive(true);
  EXPECT_EQ(PlayerPrefs::GetInt("GameModeCategoryIndex", -1), 0);
  EXPECT_EQ(menu.PlayText->text, "PLAY");
  EXPECT_EQ(menu.PlayerNameText->text, "Driver 42");
  EXPECT_EQ(menu.SeasonText->text, "SEASON 1");
  EXPECT_EQ(menu.ComplateText->text, "% 0 COMPLETED");
  EXPECT_EQ(menu.ComplatedCareerText->text, "SEASON PROGRESS");

  // Taken after the menu is enabled, so only the events of the screen change are compared.
  const size_t before = EventCount();
  menu.UIChange(static_cast<int>(UIPrefabNames::SelectMode));
  game.RunFor(1);
  EXPECT_EQ(EventsSince(before), Strings{"Counter_UI_Start:SelectMode"});
}

}  // namespace
