/*
 * Drives the lobby screen of a room the player is already in, as owner and as guest, and checks
 * what it writes to the room, what it shows and what the other peers receive. SetUp replaces the
 * map and limit lists the lobby picks from, then a test enters a room and only after that makes
 * the lobby. Rows, Read and the button calls work on that one lobby through lobby_. Whatever has
 * to travel between clients is followed by Seconds, since results read sooner would still be the
 * old ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/UIPhotonInRoom.h"
#include "multiplayer/UIPlayerListPrefab.h"
#include "platform/engine/World.h"
#include "platform/ui/ScreenReader.h"
#include "services/GameAnalyticsManager.h"
#include "tests/multiplayer/RoomGameFixture.h"

namespace {

using testing_rooms::BarePeer;

class UIPhotonInRoomTest : public testing_rooms::RoomGameTest {
 protected:
  // The order of the entries matters. A fresh owner's lobby starts from the first of each list, so
  // map 2 and a limit of 2, while the dropdown's Choose(1) means Winter City, whose number is 3.
  void SetUp() override {
    PhotonOnJoined& joined = *PhotonOnJoined::Instance;
    joined.multiplayerMapList = {{"CITYDay", MultiplayerMapList::CITYDay, 2, "Day City", {}},
                                 {"CITYWinter", MultiplayerMapList::CITYWinter, 3, "Winter City", {}}};
    joined.multiplayerMaxPlayerCount = {{"Two", MultiplayerMaxPlayerCountList::TwoPlayer, 2, "2 PLAYERS"},
                                        {"Four", MultiplayerMaxPlayerCountList::FourPlayer, 4, "4 PLAYERS"},
                                        {"Six", MultiplayerMaxPlayerCountList::SixPlayer, 6, "6 PLAYERS"}};
  }
  // Call it once the client is in a room. The half second lets the lobby fill its rows and, for an
  // owner, write its first settings before a test reads them.
  UIPhotonInRoom& Open() {
    engine::GameObject* screen = game.world().Instantiate(engine::Resources::LoadTemplate("UI/UIPhotonInRoom"));
    lobby_ = screen->GetComponent<UIPhotonInRoom>();
    Seconds(0.5);
    return *lobby_;
  }
  // Rows as "name" plus "+kick" / "+voice" for the buttons shown, and "+ready".
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (engine::Transform* child : lobby_->PlayerListContent->transform().Children()) {
      // A destroyed row stays among the children until the engine clears it away. Counting it
      // would list a player twice right after the rows are made again.
      if (child->gameObject().IsPendingDestroy()) continue;
      auto* row = child->gameObject().GetComponent<UIPlayerListPrefab>();
      // The suffixes go on in a fixed order, so a ready guest seen by the owner is exactly
      // "P2+kick+voice+ready".
      std::string line = row->PlayerNameText->text;
      if (row->PlayerKickButton->gameObject().activeSelf()) line.append("+kick");
      if (row->PlayerVoiceButton->gameObject().activeSelf()) line.append("+voice");
      if (row->isPlayerReady) line.append("+ready");
      out.push_back(line);
    }
    return out;
  }
  // Read through our own client, so a value shows up here only after it has reached this client.
  const rooms::PropertyTable& RoomProps() { return Client().Room().properties; }
  // The lobby's texts as a front end without pictures reads them, each with what it is beside.
  std::vector<std::string> Read() {
    std::vector<std::string> out;
    // The lobby's object is the only root given, so texts outside it, such as a toast elsewhere on
    // the screen, do not add to the counts.
    for (const ui::ScreenItem& item : ui::ReadScreen({&lobby_->gameObject()}).items) {
      if (item.kind == ui::ScreenItem::Kind::Text) out.push_back(item.beside.empty() ? item.text : item.beside + ": " + item.text);
    }
    return out;
  }
  // Compares whole lines and returns how often one occurs, so a text shown twice fails a test that
  // expects 1.
  long Count(const std::vector<std::string>& lines, const std::string& line) { return std::count(lines.begin(), lines.end(), line); }

  // Null until Open or a test sets it. Rows and Read use it unchecked, so they must come after.
  UIPhotonInRoom* lobby_ = nullptr;
};

TEST_F(UIPhotonInRoomTest, TheOwnerStartsOnlyWhenAllAreReadyAndLoadsTheSavedMap) {
  auto peers = GameRoom(1);
  BarePeer& peer = *peers[0];
  UIPhotonInRoom& lobby = Open();
  // The owner's lobby writes its settings at once: first map, first mode, first limit.
  EXPECT_EQ(*rooms::Find<std::int32_t>(RoomProps(), "map"), 2);
  EXPECT_EQ(*rooms::Find<std::string>(RoomProps(), "gm"), "RACE");
  EXPECT_EQ(*rooms::Find<std::string>(RoomProps(), "rm"), "Deniz Room");
  EXPECT_EQ(Client().Room().maxPlayers, 2);
  // The owner's own row counts as ready from the start and has neither button. The guest has not
  // reported ready yet, hence the single tick read below.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Deniz+ready", "P2+kick+voice"}));
  EXPECT_EQ(Count(Read(), "\u2714 READY"), 1);
  // Rows made again carry their names at once, before any frame has run.
  lobby.UpdatePlayerListView();
  // No time passes between the update and this check, so the old rows are still waiting to be
  // destroyed and Rows has to skip them.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Deniz+ready", "P2+kick+voice"}));

  lobby.StartGameButton();
  EXPECT_TRUE(game.log().Contains("OYUNCULARDAN HAZIR OLMAYAN VAR"));
  EXPECT_TRUE(Shows(Texts().ToastNotReadyPlayers));
  // Readiness is a player property that the guest sets on its own client. The wait carries it to
  // the owner, whose row for P2 then gains "+ready".
  peer.client->SetLocalPlayerProperties({{"IsPlayerReady", true}});
  Seconds(0.5);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Deniz+ready", "P2+kick+voice+ready"}));
  // The owner reads that the guest is ready, as the window shows its tick.
  EXPECT_EQ(Count(Read(), "\u2714 READY"), 2);
  // A pick that was not saved is not what starts.
  lobby.MapDropdown->Choose(1);
  // The dropdown now stands on Winter City, number 3, but SetRoomProperties was not called, so the
  // room still holds map 2 and the peer is told to load 2.
  lobby.StartGameButton();
  Seconds(0.5);
  EXPECT_TRUE(peer.events.Has("load 2"));
  // A start that goes through also closes the room. The next test uses the same flag to show that
  // a start was refused.
  EXPECT_FALSE(Client().Room().open);
  EXPECT_TRUE(game.Sent(GameAnalyticsManager::Instance->Counter_Button_Multiplayer_StartGame));
}

TEST_F(UIPhotonInRoomTest, ANameIsNeededToStartAndTheOwnerAloneIsReady) {
  // With no peers there is nobody left to wait for, so the ready test cannot be what stops the
  // start below.
  GameRoom(0);
  UIPhotonInRoom& lobby = Open();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Deniz+ready"}));
  lobby.RoomNameInputField->SetText("");
  // The name field is edited first and then saved. The half second lets the save finish before the
  // start is tried.
  lobby.SetRoomProperties();
  Seconds(0.5);
  lobby.StartGameButton();
  EXPECT_TRUE(Shows(Texts().ToastFailRoomName));
  EXPECT_TRUE(Client().Room().open);
}

TEST_F(UIPhotonInRoomTest, AGuestTogglesReadyAndSeesTheOwnersSettings) {
  // Another peer makes the room here, so our player joins as a guest and the settings shown must
  // come from the room and not from this lobby's own picks.
  BarePeer& host = Host("Host");
  host.client->SetRoomProperties({{"map", 3}, {"gm", std::string("DRIFT")}, {"rm", std::string("<i>Fast</i>")}});
  host.client->SetRoomOption(rooms::RoomOption::MaxPlayers, 6);
  photon().SetJoinRoom(host.client->Room().name, "");
  Seconds(0.5);
  UIPhotonInRoom& lobby = Open();
  EXPECT_FALSE(lobby.MasterClientParent->activeSelf());
  EXPECT_EQ(lobby.GetRoomNameText->text, "\u2039i>Fast\u2039/i>");
  // The room holds only the number 3. The lobby finds the entry with that number in
  // multiplayerMapList and shows its name, and the limit of 6 becomes "6 PLAYERS" in the same way.
  EXPECT_EQ(lobby.GetMapNameText->text, "Winter City");
  EXPECT_EQ(lobby.GetModeNameText->text, "DRIFT");
  EXPECT_EQ(lobby.GetPlayerCountNameText->text, "6 PLAYERS");
  // A limit named by its bare number reads beside its label, not the text's object name.
  PhotonOnJoined::Instance->multiplayerMaxPlayerCount[2].UIMaxPlayerCountsName = "6";
  // Nothing tells the lobby that the list entry changed. The wait is long enough for it to refresh
  // its texts by itself.
  Seconds(1.2);
  EXPECT_EQ(Count(Read(), "PLAYER COUNT: 6"), 1) << ::testing::PrintToString(Read());
  const rooms::RoomPlayer* me = Client().Player(Client().LocalActor());
  // The key is already in the table as false before the first press, so the two presses that
  // follow show a full turn to true and back.
  EXPECT_FALSE(*rooms::Find<bool>(me->properties, "IsPlayerReady"));
  lobby.ReadyButton();
  Seconds(0.3);
  // The player is looked up again instead of reusing me, which was fetched before the update came
  // in.
  EXPECT_TRUE(*rooms::Find<bool>(Client().Player(Client().LocalActor())->properties, "IsPlayerReady"));
  lobby.ReadyButton();
  Seconds(0.3);
  EXPECT_FALSE(*rooms::Find<bool>(Client().Player(Client().LocalActor())->properties, "IsPlayerReady"));
  // A guest's start fails the ready test.
  lobby.StartGameButton();
  EXPECT_TRUE(Shows(Texts().ToastNotReadyPlayers));
}

TEST_F(UIPhotonInRoomTest, ANewOwnerKeepsTheRoomsSettingsAndItsLock) {
  BarePeer& host = Host("Host", "sesame");
  // None of these is what a fresh lobby would choose: it writes map 2, "RACE" and a limit of 2. If
  // the new owner's lobby wrote its defaults, the checks below would see them.
  host.client->SetRoomProperties({{"map", 3}, {"gm", std::string("DRIFT")}, {"rm", std::string("Winter Cup")}});
  host.client->SetRoomOption(rooms::RoomOption::MaxPlayers, 6);
  Seconds(0.3);
  photon().SetJoinRoom(host.client->Room().name, "sesame");
  Seconds(0.5);
  ASSERT_TRUE(Client().InRoom());
  UIPhotonInRoom& lobby = Open();
  // The host's leaving makes our player the master while the lobby is already open, so the lobby
  // has to change from guest to owner without being made again.
  host.client->LeaveRoom();
  Seconds(1);
  ASSERT_TRUE(Client().IsMaster());
  EXPECT_TRUE(lobby.MasterClientParent->activeSelf());
  EXPECT_EQ(*rooms::Find<std::string>(RoomProps(), "rm"), "Winter Cup");
  EXPECT_EQ(*rooms::Find<std::int32_t>(RoomProps(), "map"), 3);
  EXPECT_EQ(*rooms::Find<std::string>(RoomProps(), "gm"), "DRIFT");
  // "pw" holds the mark "1" for a locked room, not the password itself, so the room's properties
  // do not give it away.
  EXPECT_EQ(*rooms::Find<std::string>(RoomProps(), "pw"), "1");
  EXPECT_EQ(Client().Room().maxPlayers, 6);
  // Still locked: a join without the password is refused.
  BarePeer& late = Peer("Late");
  late.client->JoinRoom(Client().Room().name, "");
  Seconds(0.5);
  EXPECT_FALSE(late.client->InRoom());
}

// The password field shows stars, and a password typed before the lobby's first frame, as a
// script or a quick player types it, is saved with the settings.
TEST_F(UIPhotonInRoomTest, APasswordTypedAtOnceIsSavedAndShownMasked) {
  GameRoom(0);
  // Made by hand because Open runs half a second before it returns, and the text must be in the
  // field before the first frame.
  engine::GameObject* screen = game.world().Instantiate(engine::Resources::LoadTemplate("UI/UIPhotonInRoom"));
  lobby_ = screen->GetComponent<UIPhotonInRoom>();
  ASSERT_TRUE(lobby_->PasswordInputField->TypeText("sesame"));
  Seconds(0.5);
  // The field keeps the typed text and only its text component is masked, one star for each of the
  // six characters.
  EXPECT_EQ(lobby_->PasswordInputField->text(), "sesame");
  EXPECT_EQ(lobby_->PasswordInputField->textComponent->text, "******");
  // As the terminal prints it.
  std::string printed;
  for (const ui::InputFieldView& field : ui::ReadScreen({screen}).fields) {
    // If the reader does not list the field, printed stays empty and the check below fails.
    if (field.name == "PasswordInputField") printed = field.text;
  }
  EXPECT_EQ(printed, "******");
  lobby_->SetRoomProperties();
  Seconds(0.5);
  EXPECT_EQ(*rooms::Find<std::string>(RoomProps(), "pw"), "1");
  BarePeer& late = Peer("Late");
  late.client->JoinRoom(Client().Room().name, "");
  Seconds(0.5);
  EXPECT_FALSE(late.client->InRoom());
  // The same peer is refused with no password and let in with the right one, so the password alone
  // decides, and it is the one typed before the first frame.
  late.client->JoinRoom(Client().Room().name, "sesame");
  Seconds(0.5);
  EXPECT_TRUE(late.client->InRoom());
}

TEST_F(UIPhotonInRoomTest, TheOwnersLeaveKicksTheOthersFirstAndAMuteToggles) {
  auto peers = GameRoom(2);
  UIPhotonInRoom& lobby = Open();
  const int p2 = peers[0]->client->LocalActor();
  // One call mutes and a second call for the same actor number unmutes. The state is kept in
  // PhotonOnJoined, not in the lobby.
  lobby.MuteSpecificPlayer(p2);
  EXPECT_TRUE(PhotonOnJoined::Instance->GetMuteVoicePlayers(p2));
  lobby.MuteSpecificPlayer(p2);
  EXPECT_FALSE(PhotonOnJoined::Instance->GetMuteVoicePlayers(p2));
  // Taken while still in the room, because the peers' event lines name the leaving player by this
  // number.
  const int me = Client().LocalActor();
  lobby.SetLeftRoom();
  Seconds(0.5);
  EXPECT_FALSE(Client().InRoom());
  for (BarePeer* p : peers) {
    const int kick = p->events.IndexOf(std::string("call 999 KickPlayer from ").append(std::to_string(me)));
    const int left = p->events.IndexOf(std::string("player left ").append(std::to_string(me)));
    // Needed before the order is compared: a kick that was never received has a negative index,
    // and any later "player left" would then pass the next check.
    EXPECT_GE(kick, 0);
    EXPECT_GT(left, kick);
  }
}

}  // namespace
