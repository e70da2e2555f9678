/*
 * Drives the room browser from the list of rooms through its rows and filters to choosing, joining
 * or creating a room. Rooms come in two ways: as hand-built entries put straight into
 * PhotonUIManager's cached list, or from peers that host real ones, which need a few seconds to
 * reach the list. A row is pressed first, which stores its room in SelectedRoomID, and the join
 * button then works from that choice. Refusals are checked by their toast or log line and by the
 * client not being in a room.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/UILoading.h"
#include "frame/UIPhotonMainMenu.h"
#include "frame/UIManager.h"
#include "multiplayer/FilterRoomPrefab.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/PhotonUIManager.h"
#include "multiplayer/UIPhotonPopupEnterPassword.h"
#include "multiplayer/UIPhotonRoomPrefab.h"
#include "multiplayer/UIPhotonShowRoom.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "services/GameAnalyticsManager.h"
#include "tests/multiplayer/RoomGameFixture.h"

namespace {

using rooms::PropertyTable;
using rooms::RoomInfo;
using testing_rooms::BarePeer;

// The inherited constructors let a derived fixture hand a nickname to RoomGameTest, as
// LongNicknameTest does further down.
class UIPhotonShowRoomTest : public testing_rooms::RoomGameTest {
 protected:
  using RoomGameTest::RoomGameTest;

  void SetUp() override {
    PhotonOnJoined::Instance->multiplayerMapList = {{"CITYDay", MultiplayerMapList::CITYDay, 2, "Day City", {}},
                                                    {"CITYWinter", MultiplayerMapList::CITYWinter, 3, "Winter City", {}}};
  }
  UIPhotonShowRoom& Open() {
    engine::GameObject* screen = game.world().Instantiate(engine::Resources::LoadTemplate("UI/UIPhotonShowRoom"));
    browser_ = screen->GetComponent<UIPhotonShowRoom>();
    // Two frames bring the screen up but may be too few for its rows, so tests that read rows run
    // more time first.
    Frames(2);
    return *browser_;
  }
  // The rows shown, as "name|map|mode|count|lock".
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (engine::Transform* child : browser_->RoomListContent->transform().Children()) {
      // Rows that are not in use stay in the content as inactive children, so they must be skipped
      // or old rooms would be listed.
      if (!child->gameObject().activeSelf()) continue;
      auto* row = child->gameObject().GetComponent<UIPhotonRoomPrefab>();
      out.push_back(row->RoomNameText->text + "|" + row->MapNameText->text + "|" + row->ModeNameText->text + "|" +
                    row->PlayerCountText->text + (row->LockBG->activeSelf() ? "|locked" : ""));
    }
    return out;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    // Keeps the part before the first bar: "Gamma|Day City|DRIFT|1/4|locked" gives "Gamma".
    for (const std::string& r : Rows()) out.push_back(r.substr(0, r.find('|')));
    return out;
  }
  // A failed ASSERT here leaves only this helper. The test is marked as failed but carries on
  // after the call.
  void Press(engine::GameObject& row) { ASSERT_TRUE(row.GetComponent<ui::Button>()->Press()); }
  engine::GameObject& RowOf(const std::string& roomName) {
    for (engine::Transform* child : browser_->RoomListContent->transform().Children()) {
      auto* row = child->gameObject().GetComponent<UIPhotonRoomPrefab>();
      if (child->gameObject().activeSelf() && row->RoomNameText->text == roomName) return child->gameObject();
    }
    // The return type is a reference, so something must be returned even when no active row
    // matches. The failure is recorded first, with the name that was looked for.
    ADD_FAILURE() << roomName;
    return *browser_->RoomListContent;
  }
  // Builds a list entry that is open and visible, with 1 of 4 players unless told otherwise, which
  // a row shows as "1/4".
  static RoomInfo Room(std::string name, PropertyTable props, int count = 1, int max = 4) {
    RoomInfo r;
    r.name = std::move(name);
    r.open = r.visible = true;
    r.playerCount = count;
    r.maxPlayers = max;
    r.properties = std::move(props);
    return r;
  }

  UIPhotonShowRoom* browser_ = nullptr;
};

TEST_F(UIPhotonShowRoomTest, FiltersCombineAndRowsSkipUnnamedRooms) {
  // The cache is filled before the browser exists, so the browser must build its rows from what is
  // already there and not only from later updates.
  PhotonUIManager::Instance->UpdateCachedRoomList({
      Room("r1", {{"rm", std::string("Alpha")}, {"pw", std::string("")}, {"map", 2}, {"gm", std::string("RACE")}}),
      Room("r2", {{"rm", std::string("")}, {"map", 2}}),  // no name: no row
      Room("r3", {{"rm", std::string("Beta <b>")}, {"pw", std::string("1")}, {"map", 3}, {"gm", std::string("DRIFT")}}, 4, 4),
      Room("r4", {{"rm", std::string("alphabet")}}),  // no map or mode yet
      Room("r5", {{"rm", std::string("Gamma")}, {"pw", std::string("1")}, {"map", 2}, {"gm", std::string("DRIFT")}}),
  });
  UIPhotonShowRoom& b = Open();
  Frames(40);
  // An empty "pw" means no lock and "1" means locked. A full room is still listed, as "4/4", and
  // one without map or mode keeps those columns empty.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Alpha|Day City|RACE|1/4", "Beta \u2039b>|Winter City|DRIFT|4/4|locked",
                                              "alphabet|||1/4", "Gamma|Day City|DRIFT|1/4|locked"}));
  // One combination of filters and the names it should leave. An empty search or list means that
  // filter is not used.
  struct Case {
    const char* search;
    std::vector<int> maps;
    std::vector<std::string> modes;
    bool locked;
    std::vector<std::string> shown;
  };
  // Values of one kind widen the result and different kinds narrow it. Maps 2 and 3 together show
  // three rooms, leaving out "alphabet", which has no map. Map 2 with DRIFT leaves only Gamma, as
  // Alpha is RACE and Beta is on map 3.
  const std::vector<Case> cases = {
      {"Alpha", {}, {}, false, {"Alpha"}},  // case-sensitive
      {"", {2, 3}, {}, false, {"Alpha", "Beta \u2039b>", "Gamma"}},
      {"", {2}, {"DRIFT"}, false, {"Gamma"}},
      {"a", {}, {}, true, {"Beta \u2039b>", "Gamma"}},
      {"", {}, {"RACE", "DRIFT"}, false, {"Alpha", "Beta \u2039b>", "Gamma"}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    b.RoomSearchInputField->SetText(cases[i].search);
    for (int m : cases[i].maps) b.SetFilterMap(m);
    for (const auto& m : cases[i].modes) b.SetFilterMode(m);
    if (cases[i].locked) b.SetFilterSettings();
    Frames(40);
    EXPECT_EQ(Names(), cases[i].shown);
    // The filter calls are toggles, so a value left over from one case would be switched off by
    // the next. Map 2 is chosen in two cases running and would be lost in the second.
    b.SetClearAllFilter();
    b.RoomSearchInputField->SetText("");
    Frames(40);
  }
  // Toggling a map twice takes it out again, with its check mark.
  b.SetFilterMap(3);
  b.SetFilterMap(3);
  EXPECT_TRUE(b.FilterMapSelect.empty());
  // The selection and the marks are separate things, so both are checked: every entry's mark must
  // be off, not only that of map 3.
  for (engine::Transform* entry : b.FilterMapContent->transform().Children()) {
    EXPECT_FALSE(entry->gameObject().GetComponent<FilterRoomPrefab>()->CheckmarkBG->activeSelf());
  }
}

TEST_F(UIPhotonShowRoomTest, ThePoolOnlyGrows) {
  UIPhotonShowRoom& b = Open();
  EXPECT_EQ(b.PoolSize, 0);
  for (const char* name : {"A", "B", "C"}) Host(name);
  Seconds(0.5);
  EXPECT_EQ(b.PoolSize, 3);
  // Once the peers have left, their rooms are gone, and the wait lets the cached list run empty
  // before new rooms appear.
  for (auto& p : peers_) p->client->LeaveRoom();
  Seconds(2);
  EXPECT_TRUE(PhotonUIManager::Instance->cachedRoomList.empty());
  Host("D");
  Host("E");
  Seconds(3);
  // Two rooms after three need no new row: two of the three pooled rows are used again with the
  // new names, and the third stays hidden.
  EXPECT_EQ(b.PoolSize, 3);
  EXPECT_EQ(b.RoomPoolListGameobjects.size(), 3u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"D Room", "E Room"}));
}

TEST_F(UIPhotonShowRoomTest, ButtonsAreGuardedAndALockedRowKeepsTheChoice) {
  BarePeer& open = Host("Open");
  BarePeer& locked = Host("Locked", "sesame");
  UIPhotonShowRoom& b = Open();
  Seconds(3);
  b.SetJoinRoomButton();
  EXPECT_TRUE(Shows(Texts().ToastRoomNotSelected));
  Press(RowOf("Open Room"));
  // The choice is kept as the room's own name on the server, not as the "Open Room" text on its
  // row.
  EXPECT_EQ(b.SelectedRoomID, open.client->Room().name);
  Press(RowOf("Locked Room"));
  EXPECT_EQ(b.SelectedRoomID, open.client->Room().name);  // the popup asks; the choice stays
  auto* popup = game.world().FindObjectOfType<UIPhotonPopupEnterPassword>();
  ASSERT_NE(popup, nullptr);
  Frames(1);
  EXPECT_EQ(popup->PasswordInputField->characterLimit, 30);
  // A wrong password: the server refuses it and the browser says so.
  popup->PasswordInputField->SetText("guess");
  ASSERT_TRUE(popup->GoRoomButton->Press());
  Seconds(0.5);
  EXPECT_FALSE(Client().InRoom());
  EXPECT_TRUE(Shows(Texts().ToastPasswordIsWrong));
  EXPECT_FALSE(game.log().Contains("guess"));
  // Sending a password through the popup makes the locked room the choice, even though the join
  // was refused. That is why the open room is pressed again before the next join.
  EXPECT_EQ(b.SelectedRoomID, locked.client->Room().name);

  Press(RowOf("Open Room"));
  b.SetJoinRoomButton();
  // No time runs between the two presses, so the first join is still under way and the second only
  // leaves the log line checked below.
  b.SetJoinRoomButton();
  EXPECT_TRUE(game.log().Contains("SetJoinRoomButton -> Odaya bğlanılıyor"));
  Seconds(0.5);
  EXPECT_TRUE(Client().InRoom());
  EXPECT_EQ(Client().Room().name, open.client->Room().name);
}

TEST_F(UIPhotonShowRoomTest, ARefusedJoinSaysWhy) {
  BarePeer& full = Host("Full");
  full.client->SetRoomOption(rooms::RoomOption::MaxPlayers, 2);
  BarePeer& guest = Peer("Guest");
  // The guest takes the second of two places, so the room is full before our player tries.
  guest.client->JoinRoom(full.client->Room().name, "");
  BarePeer& closing = Host("Closing");
  UIPhotonShowRoom& b = Open();
  Seconds(3);
  Press(RowOf("Full Room"));
  b.SetJoinRoomButton();
  Seconds(0.5);
  EXPECT_FALSE(Client().InRoom());
  EXPECT_TRUE(Shows(Texts().ToastRoomFullText));
  // The joining mark must be down again after a refusal, because the second half of this test
  // joins from the same browser.
  EXPECT_FALSE(b.RoomJoining);
  // Closed after the list showed it open.
  Press(RowOf("Closing Room"));
  closing.client->SetRoomOption(rooms::RoomOption::Open, 0);
  Seconds(0.1);
  // The row was pressed while the room was open, so the browser goes by its stored choice and the
  // server is the one to refuse.
  b.SetJoinRoomButton();
  Seconds(0.5);
  EXPECT_FALSE(Client().InRoom());
  EXPECT_TRUE(Shows(Texts().ToastRoomClosedText));
}

TEST_F(UIPhotonShowRoomTest, CreatingTwiceIsRefusedWhileTheFirstRuns) {
  UIPhotonShowRoom& b = Open();
  b.SetCreateRoom();
  // Called before any time has run, so the first creation cannot have finished. The count of one
  // room below shows that this call made none.
  b.SetCreateRoom();
  EXPECT_TRUE(game.log().Contains("SetCreateRoom -> Oda Kuruluyor"));
  EXPECT_TRUE(game.Sent(GameAnalyticsManager::Instance->Counter_Button_Multiplayer_CreateRoom));
  Seconds(0.5);
  EXPECT_TRUE(Client().InRoom());
  EXPECT_EQ(server_->RoomCount(), 1);
  EXPECT_FALSE(b.RoomCreating);
  EXPECT_TRUE(game.log().Contains("OnCreatedRoom -> IUPhotonShowRoom"));
  EXPECT_EQ(*rooms::Find<std::string>(Client().Room().properties, "rm"), "Deniz Room");
}

TEST_F(UIPhotonShowRoomTest, AStartedRoomGoesToTheLoadingScreenAndOneWithoutAMapBack) {
  BarePeer& host = Host("Host");
  // The room is marked as started but never given a "map", so a player who joins has no scene to
  // load.
  host.client->SetRoomProperties({{"GameStarted", true}});
  Seconds(0.3);
  UIPhotonShowRoom& b = Open();
  Seconds(3);
  Press(RowOf("Host Room"));
  b.SetJoinRoomButton();
  Seconds(0.5);
  // Shows that the join got as far as the started-game path. Without it, a join that simply failed
  // would also end outside a room and pass the check below.
  EXPECT_TRUE(game.log().Contains("CheckPhotonSceneLoadStart ->"));
  // No "map": the player leaves again and the loading screen closes.
  EXPECT_FALSE(Client().InRoom());
  EXPECT_FALSE(UILoading::Instance->UILoadingContainer->activeSelf());
}

TEST_F(UIPhotonShowRoomTest, TheBackButtonReturnsToTheMainMenu) {
  // Starts from the main menu instead of Open, so the browser is reached by its real button and
  // Back has a menu to return to.
  UIManager::Instance->UICreatePrefabs(UIPrefabNames::MainMenu);
  Seconds(1);
  ASSERT_TRUE(game.harness().Press("MultiplayerButton"));
  Seconds(1);
  ASSERT_NE(game.world().FindObjectOfType<UIPhotonShowRoom>(), nullptr);

  ASSERT_TRUE(game.harness().Press("BackButton"));
  Seconds(1);
  EXPECT_EQ(game.world().FindObjectOfType<UIPhotonShowRoom>(), nullptr);
  EXPECT_NE(game.world().FindObjectOfType<UIPhotonMainMenu>(), nullptr);
  EXPECT_TRUE(Client().InLobby());  // still connected: MULTIPLAYER opens the browser again at once
}

class LongNicknameTest : public UIPhotonShowRoomTest {
 protected:
  // The nickname has 26 characters: five times five, and one more. With " Room" added that makes
  // 31, one over the limit.
  LongNicknameTest() : UIPhotonShowRoomTest("ÇağrıÇağrıÇağrıÇağrıÇağrıÇ") {}
};

TEST_F(LongNicknameTest, TheRoomNameIsCutToThirtyCharactersNotBytes) {
  UIPhotonShowRoom& b = Open();
  b.SetCreateRoom();
  Seconds(0.5);
  ASSERT_TRUE(Client().InRoom());
  // Only the final "m" is lost. Several of these letters take two bytes in UTF-8, so a cut at 30
  // bytes would end inside the fourth "Çağrı".
  EXPECT_EQ(*rooms::Find<std::string>(Client().Room().properties, "rm"), "ÇağrıÇağrıÇağrıÇağrıÇağrıÇ Roo");
}

}  // namespace
