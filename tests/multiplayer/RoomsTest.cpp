/*
 * Drives the game's room and chat code against a room server, with scripted peers standing in for
 * the other players. A test brings peers in through Host, Peer or GameRoom, acts through the
 * game's managers or a peer's client, and lets time run with Seconds so that calls and property
 * changes arrive. It then checks both ends: the game's own room state, toasts and chat log, and
 * what the peers or the server recorded. Some chat tests skip the network and hand lines straight
 * to SendChat, which lets them choose the stamped sender. The order in which players join matters
 * throughout, because the oldest remaining player becomes the owner.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "multiplayer/PhotonChatManager.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/PhotonPlayerNetwork.h"
#include "multiplayer/PhotonUIManager.h"
#include "multiplayer/UIPhotonInRoom.h"
#include "platform/rooms/CountdownTimer.h"
#include "platform/rooms/InProcessTransport.h"
#include "platform/rooms/PlayerNumbering.h"
#include "platform/rooms/RoomServer.h"
#include "platform/rooms/RoomService.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "tests/multiplayer/RoomGameFixture.h"
#include "tests/support/GameFixture.h"
#include "tests/support/RoomTestPeer.h"
#include "texts/LanguageManager.h"

namespace {

using rooms::PropertyTable;
using rooms::RoomInfo;
using testing_rooms::RecordingListener;

using testing_rooms::BarePeer;

// Adds nothing to the fixture; it names the suite and is the base that the chat tests extend.
class RoomsTest : public testing_rooms::RoomGameTest {};

// Follows one room from creation through two saves by its owner, seen from outside by a peer that
// gets only the room list.
TEST_F(RoomsTest, ANewRoomIsOpenWithAnEmptyLockAndTheOwnersSaveRewritesItsListing) {
  ASSERT_TRUE(photon().PhotonNetworkActive);
  // The watcher stays out of the room at first, so what it knows of the room comes from the
  // listing and not from room state.
  BarePeer& watcher = Peer("Watcher");
  photon().SetCreateRoom("Deniz Room", "");
  Seconds(0.5);
  ASSERT_TRUE(Client().InRoom());
  EXPECT_TRUE(game.log().Contains("Creat Room Successfully"));
  ASSERT_EQ(watcher.events.lastList.size(), 1u);
  EXPECT_TRUE(watcher.events.lastList[0].open);
  // An open room lists an empty "pw". After the save with a password below, the listing shows "1"
  // and not "s3cret", so other players learn that the room is locked but not how to enter it.
  EXPECT_EQ(watcher.events.lastList[0].properties,
            (PropertyTable{{"rm", std::string("Deniz Room")}, {"pw", std::string("")}}));
  ASSERT_NE(rooms::Find<bool>(Client().Room().properties, "GameStarted"), nullptr);
  EXPECT_FALSE(*rooms::Find<bool>(Client().Room().properties, "GameStarted"));

  photon().UpdateRoomCustomProperties("Fast Lane", "s3cret", 3, "RACE", 3);
  Seconds(0.5);
  ASSERT_EQ(watcher.events.lastList.size(), 1u);
  const RoomInfo& listed = watcher.events.lastList[0];
  EXPECT_EQ(listed.maxPlayers, 3);
  EXPECT_EQ(listed.properties, (PropertyTable{{"rm", std::string("Fast Lane")},
                                              {"pw", std::string("1")},
                                              {"map", 3},
                                              {"gm", std::string("RACE")}}));
  // A second save that keeps the password leaves the room locked.
  photon().UpdateRoomCustomProperties("Fast Lane", "", 3, "DRIFT", 4, true);
  // The password argument of this save is empty, yet the lock must survive; the call's last
  // argument, true, is what sets it apart from a save that clears the password.
  Seconds(0.5);
  EXPECT_EQ(*rooms::Find<std::string>(watcher.events.lastList[0].properties, "pw"), "1");
  // The "1" in the listing is only a flag. Joining with the old password shows that the server
  // still holds the password itself.
  watcher.client->JoinRoom(listed.name, "s3cret");
  Seconds(0.5);
  EXPECT_TRUE(watcher.client->InRoom());
  // Creating while in a room only leaves it.
  photon().SetCreateRoom("Another", "");
  Seconds(0.5);
  EXPECT_FALSE(Client().InRoom());
  // The watcher is still inside the first room, so that room outlives the game's leave. A count of
  // 2 would mean "Another" had been created as well.
  EXPECT_EQ(server_->RoomCount(), 1);
}

// Tries a wrong password, then an empty room name, then the right pair, all from the same
// connection, so a refused join must leave the game able to try again.
TEST_F(RoomsTest, JoiningALockedRoomNeedsItsPassword) {
  BarePeer& host = Host("Host", "open-sesame");
  const std::string name = host.client->Room().name;
  photon().SetJoinRoom(name, "guess");
  Seconds(0.5);
  EXPECT_FALSE(Client().InRoom());
  EXPECT_TRUE(photon().PhotonNetworkActive);  // a refusal is no disconnect
  photon().SetJoinRoom("", "open-sesame");    // no name: nothing
  Seconds(0.5);
  EXPECT_FALSE(Client().InRoom());
  photon().SetJoinRoom(name, "open-sesame");
  Seconds(0.5);
  EXPECT_TRUE(Client().InRoom());
  // The password travels with the join only, never as a property.
  for (const auto& [actor, player] : Client().Room().players) EXPECT_EQ(player.properties.count("Password"), 0u);
  EXPECT_EQ(Client().Room().properties.count("Password"), 0u);
}

// Four rooms each fail for a different reason: closed, invisible, locked and full. With no other
// room about, the random join has to give up instead of picking one the server would refuse.
TEST_F(RoomsTest, RandomJoinTakesOnlyWhatTheBrowserWouldList) {
  BarePeer& closed = Host("Closed");
  closed.client->SetRoomOption(rooms::RoomOption::Open, 0);
  BarePeer& hidden = Host("Hidden");
  hidden.client->SetRoomOption(rooms::RoomOption::Visible, 0);
  Host("Locked", "pw");
  BarePeer& full = Host("Full");
  // The host alone fills a room of one, so no further peer is needed to make it full.
  full.client->SetRoomOption(rooms::RoomOption::MaxPlayers, 1);
  Seconds(0.5);
  EXPECT_FALSE(photon().SetJoinRandomRoom());
  EXPECT_TRUE(game.log().Contains("RANDOM ODA SEÇİLEMEDİ"));
  EXPECT_TRUE(Shows(Texts().ToastFailRandomRoom));
  EXPECT_EQ(PhotonUIManager::Instance->cachedRoomList.size(), 2u);  // the browser lists the full and the locked one

  // This is now the one room that qualifies, which makes the outcome of a random choice
  // predictable.
  BarePeer& free = Host("Free");
  Seconds(0.5);
  // The result only says that a join was started; the game is in the room once the server has
  // answered, hence the wait before the next check.
  ASSERT_TRUE(photon().SetJoinRandomRoom());
  Seconds(0.5);
  ASSERT_TRUE(Client().InRoom());
  EXPECT_EQ(Client().Room().name, free.client->Room().name);
  EXPECT_FALSE(photon().SetJoinRandomRoom());  // in a room already
}

// Feeds list updates straight to the browser's map, with no server involved, and checks which
// names remain after each.
TEST_F(RoomsTest, TheBrowsersMapKeepsWhatIsOpenVisibleAndListed) {
  // The defaults give one player of four, so a room built here is never full and only the three
  // flags decide whether it stays.
  auto room = [](std::string name, bool open, bool visible, bool removed, int count = 1) {
    RoomInfo r;
    r.name = std::move(name);
    r.open = open;
    r.visible = visible;
    r.removed = removed;
    r.playerCount = count;
    r.maxPlayers = 4;
    return r;
  };
  PhotonUIManager& ui = *PhotonUIManager::Instance;
  // Starts from an empty map, so that the expected names hold whatever the fixture listed before.
  ui.cachedRoomList.clear();
  // An update is a set of changes and not the whole list: the second step names only "a", and "b"
  // must stay. The steps build on each other, so their order matters.
  struct Step {
    std::vector<RoomInfo> update;
    std::vector<std::string> after;
  };
  const std::vector<Step> steps = {
      {{room("a", true, true, false), room("b", true, true, false), room("c", false, true, false)}, {"a", "b"}},
      {{room("a", false, true, false)}, {"b"}},                        // closed
      {{room("b", true, false, false), room("d", true, true, false)}, {"d"}},  // invisible
      {{room("d", true, true, true)}, {}},                             // removed
      {{room("e", true, true, false, 2)}, {"e"}},
      {{room("e", true, true, false, 3)}, {"e"}},                      // replaced
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    ui.UpdateCachedRoomList(steps[i].update);
    ui.UpdateCachedRoomList(steps[i].update);  // the same update twice changes nothing
    std::vector<std::string> names;
    // Names are collected in the map's own order, so the first step also expects "a" before "b".
    for (const auto& [name, info] : ui.cachedRoomList) names.push_back(name);
    EXPECT_EQ(names, steps[i].after);
  }
  // The last two steps both leave just "e", so the names cannot tell them apart. A count of 3
  // instead of 2 shows that the stored entry was replaced.
  EXPECT_EQ(ui.cachedRoomList.at("e").playerCount, 3);
}

TEST_F(RoomsTest, OnlyTheMastersKickOfThisPlayerIsObeyed) {
  BarePeer& host = Host("Host");
  BarePeer& other = Peer("Other");
  other.client->JoinRoom(host.client->Room().name, "");
  photon().SetJoinRoom(host.client->Room().name, "");
  Seconds(0.5);
  ASSERT_TRUE(Client().InRoom());
  // The kick handler must be active before any kick is sent; otherwise the ignored kicks below
  // would prove nothing.
  ASSERT_TRUE(PhotonPlayerNetwork::Instance->Actived);
  const int me = Client().LocalActor();
  // Another player's kick, and the master's kick of someone else, change nothing here.
  other.client->Call(PhotonPlayerNetwork::kViewID, "KickPlayer", rooms::CallTarget::All, {me});
  host.client->Call(PhotonPlayerNetwork::kViewID, "KickPlayer", rooms::CallTarget::All, {other.client->LocalActor()});
  Seconds(0.5);
  EXPECT_TRUE(Client().InRoom());
  EXPECT_FALSE(Shows(Texts().ToastKickedRoom));
  // The call and its argument are the same as in the other player's kick above. Only the sender
  // differs, so the sender's being master is what decides.
  host.client->Call(PhotonPlayerNetwork::kViewID, "KickPlayer", rooms::CallTarget::All, {me});
  Seconds(0.5);
  EXPECT_FALSE(Client().InRoom());
  // A kick ends the stay in the room but not the connection, so the player can go on to another
  // room.
  EXPECT_TRUE(photon().PhotonNetworkActive);
  EXPECT_TRUE(Shows(Texts().ToastKickedRoom));
}

// The owner kicks everyone and leaves; the game, the oldest guest, is named owner on its way
// out and writes nothing the server would refuse.
TEST_F(RoomsTest, AGuestKickedByTheLeavingOwnerWritesNothingOnItsWayOut) {
  BarePeer& host = Host("Host");
  // The game joins before Other and time runs in between, which makes it the oldest guest and so
  // the next owner when the host leaves.
  photon().SetJoinRoom(host.client->Room().name, "");
  Seconds(0.5);
  BarePeer& other = Peer("Other");
  other.client->JoinRoom(host.client->Room().name, "");
  Seconds(0.5);
  ASSERT_TRUE(Client().InRoom());
  // The lobby as the browser's join opens it.
  ASSERT_NE(game.world().Instantiate(engine::Resources::LoadTemplate("UI/UIPhotonInRoom")), nullptr);
  Seconds(0.5);
  for (const int actor : {Client().LocalActor(), other.client->LocalActor()}) {
    host.client->Call(PhotonPlayerNetwork::kViewID, "KickPlayer", rooms::CallTarget::All, {actor});
  }
  // No time runs between the kicks and this leave, so the game has to deal with its own kick and
  // its promotion to owner close together.
  host.client->LeaveRoom();
  Seconds(2);
  EXPECT_FALSE(Client().InRoom());
  EXPECT_TRUE(Shows(Texts().ToastKickedRoom));
  // A write from a player who is already leaving would show up in the server's log as a refusal;
  // the offending line is printed if there is one.
  for (const std::string& line : serverLog_) EXPECT_EQ(line.find("refused"), std::string::npos) << line;
}

// Here the game is the owner and two peers are guests, so the kick is followed from the sending
// side.
TEST_F(RoomsTest, TheOwnersKickReachesItsVictimWhichIsRemovedIfItStays) {
  auto peers = GameRoom(2);
  BarePeer& victim = *peers[0];
  const int actor = victim.client->LocalActor();
  PhotonPlayerNetwork::Instance->SendKickPlayer(99);  // not in the room: nothing sent
  PhotonPlayerNetwork::Instance->SendKickPlayer(actor);
  Seconds(0.5);
  // Exactly one call from the game's actor shows both that the kick arrived and that the one for
  // actor 99 was never sent.
  EXPECT_EQ(victim.events.Count(std::string("call 999 KickPlayer from ").append(std::to_string(Client().LocalActor()))), 1);
  // The kick goes to the whole room, so the other guest records it too, and again just once.
  EXPECT_EQ(std::count_if(peers[1]->events.lines.begin(), peers[1]->events.lines.end(),
                          [](const std::string& l) { return l.find("KickPlayer") != std::string::npos; }),
            1);
  // The bare victim ignores it; the server takes it out after 5 s.
  Seconds(4);
  // 0.5 s and 4 s make 4.5 s since the kick, still under the limit of 5 s. The next 1.5 s bring it
  // to 6 s, past the limit.
  EXPECT_TRUE(victim.client->InRoom());
  Seconds(1.5);
  EXPECT_FALSE(victim.client->InRoom());
  // The game and the second peer remain.
  EXPECT_EQ(Client().Room().players.size(), 2u);
}

TEST_F(RoomsTest, LeavingFromTheMenuEmptiesTheMuteListsAndTheChatLog) {
  auto peers = GameRoom(1);
  // The lists are filled directly, and a chat line is sent below, because checking for empty lists
  // after the leave means something only if they held entries before.
  PhotonOnJoined::Instance->MuteChatPlayers = {2};
  PhotonOnJoined::Instance->MuteVoicePlayers = {2};
  chat().ChatSendAutomatical("hi", false, "0");
  Seconds(0.5);
  ASSERT_FALSE(chat().chatMessages.empty());
  photon().SetLeftRoomInMenu();
  Seconds(0.5);
  EXPECT_FALSE(Client().InRoom());
  EXPECT_TRUE(PhotonOnJoined::Instance->MuteChatPlayers.empty());
  EXPECT_TRUE(PhotonOnJoined::Instance->MuteVoicePlayers.empty());
  EXPECT_TRUE(chat().chatMessages.empty());
  // The game created the room and so is actor 1; the peer sees an ordinary leave.
  EXPECT_TRUE(peers[0]->events.Has("player left 1"));
}

// A chat text bound as a screen binds it.
struct ChatScreen {
  // Both pointers are borrowed. The components belong to the object that Bind creates in the
  // game's world.
  ui::Text* text = nullptr;
  ui::ScrollRect* scroll = nullptr;
};

class RoomChatTest : public RoomsTest {
 protected:
  // Puts a text and a scroll view on a new object and points the chat manager at them, as later
  // lines are drawn through those two fields.
  ChatScreen Bind() {
    auto& obj = game.world().CreateObject("chat");
    ChatScreen s{&obj.AddComponent<ui::Text>(), &obj.AddComponent<ui::ScrollRect>()};
    chat().CurrentChannelText = s.text;
    chat().ChatScrollView = s.scroll;
    return s;
  }
  // Reads the owner afresh on each call, since ownership moves when the owner leaves.
  int Master() { return Client().Room().master; }
};

TEST_F(RoomChatTest, LinesCarryTheStampedSenderAndRenderNeutralised) {
  auto peers = GameRoom(1);
  ChatScreen screen = Bind();
  // Starts scrolled to the far end, so the 0 checked below can only come from the chat manager
  // scrolling to the new line.
  screen.scroll->SetVerticalNormalizedPosition(1);
  BarePeer& peer = *peers[0];
  const int p = peer.client->LocalActor();
  // The owner's join line came when the peer entered.
  ASSERT_EQ(chat().chatMessages.size(), 1u);
  // A system line has no sender. Its code, "1" for a join and "2" for a leave, picks the colour it
  // is drawn in.
  EXPECT_EQ(chat().chatMessages[0].sender, "");
  EXPECT_EQ(chat().chatMessages[0].ColorIndex, "1");
  EXPECT_EQ(chat().chatMessages[0].message, std::string("P2 ").append(Texts().ToastPlayerJoindedTheRoom));
  EXPECT_TRUE(peer.events.Has("call 998 SendChat from 1"));

  // The arguments are the sender's actor number, the text and the colour code. The number has to
  // match the actor the server stamps on the call, or the line is dropped.
  peer.client->Call(PhotonChatManager::kViewID, "SendChat", rooms::CallTarget::All, {p, std::string("<b>hey</b>"), std::string("0")});
  chat().ChatSendAutomatical("", false, "0");  // an empty input sends nothing
  Seconds(0.5);
  ASSERT_EQ(chat().chatMessages.size(), 2u);
  // Every drawn line starts with a line break. The peer's "<b>" becomes "‹b>": replacing the
  // opening bracket alone is enough to keep the text from being read as a tag, while the colour
  // tags around it are the game's own.
  std::string shown = "\n<color=green>- P2 ";
  shown.append(Texts().ToastPlayerJoindedTheRoom).append("</color>\n<color=white>P2: \u2039b>hey\u2039/b></color>");
  EXPECT_EQ(screen.text->text, shown);
  EXPECT_FLOAT_EQ(screen.scroll->verticalNormalizedPosition(), 0);  // at the newest lines

  // Direct deliveries as the server would stamp them: a system line not from the master, and a
  // line naming another sender, are dropped.
  chat().SendChat(p, {rooms::RoomValue{}, std::string("fake leave"), std::string("2")});
  chat().SendChat(p, {Master(), std::string("as the owner"), std::string("0")});
  chat().SendChat(p, {p, std::string("x")});  // malformed
  EXPECT_EQ(chat().chatMessages.size(), 2u);
}

// Covers two rules of the log: who is kept out of it, and how many lines it holds.
TEST_F(RoomChatTest, MuteDropsPlayerLinesOnlyAndTheLogKeepsTheNewestThousand) {
  auto peers = GameRoom(1);
  const int p = peers[0]->client->LocalActor();
  // Removes the join line written when the peer entered, so the counts below start from zero.
  chat().chatMessages.clear();
  PhotonOnJoined::Instance->MuteChatPlayers = {p};
  chat().SendChat(p, {p, std::string("muted"), std::string("0")});
  // This line is about the muted player, but it comes from the master with no sender, so the mute
  // does not touch it.
  chat().SendChat(Master(), {rooms::RoomValue{}, std::string("P2 left"), std::string("2")});
  ASSERT_EQ(chat().chatMessages.size(), 1u);
  EXPECT_EQ(chat().chatMessages[0].message, "P2 left");
  EXPECT_TRUE(game.log().Contains("SendChat -> ENGELLENDİ ->P2"));
  PhotonOnJoined::Instance->MuteChatPlayers.clear();

  // Lines that arrive with no chat text bound stay in the log.
  for (int i = 0; i < 1005; ++i) chat().SendChat(p, {p, std::string("line ").append(std::to_string(i)), std::string("0")});
  ASSERT_EQ(chat().chatMessages.size(), PhotonChatManager::kMaxMessages);
  EXPECT_EQ(chat().chatMessages.front().message, "line 5");
  EXPECT_EQ(chat().chatMessages.back().message, "line 1004");
  ChatScreen screen = Bind();
  // Draws the stored log into a text that was bound after the lines had arrived.
  chat().ChatFirstUpdateText();
  EXPECT_NE(screen.text->text.find("P2: line 1004</color>"), std::string::npos);
}

TEST_F(RoomChatTest, LeaveLinesAreDrawnOnceAndNeverFirst) {
  // The game is alone and therefore master, so its system lines are accepted and no peer's join
  // adds lines of its own.
  GameRoom(0);
  ChatScreen screen = Bind();
  struct Line {
    const char* message;
    const char* code;
  };
  struct Case {
    std::vector<Line> lines;
    std::string shown;
  };
  // "First" refers to the place in the log, not on the screen. In the last case "x" is not drawn
  // but still takes the first place, so the leave after it is drawn.
  const std::vector<Case> cases = {
      {{{"A left", "2"}}, ""},                                            // first line: not drawn
      {{{"A joined", "1"}, {"A left", "2"}}, "\n<color=green>- A joined</color>\n<color=red>- A left</color>"},
      {{{"B joined", "1"}, {"A left", "2"}, {"A left", "2"}},
       "\n<color=green>- B joined</color>\n<color=red>- A left</color>"},  // repeated: once
      {{{"x", "7"}, {"A left", "2"}}, "\n<color=red>- A left</color>"},  // other codes: not drawn
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    // Clearing the log is enough to start a new case, because the text is built from the log again
    // when a line arrives.
    chat().chatMessages.clear();
    for (const Line& l : cases[i].lines) chat().SendChat(Master(), {rooms::RoomValue{}, std::string(l.message), std::string(l.code)});
    EXPECT_EQ(screen.text->text, cases[i].shown);
  }
}

// The owner cannot report its own leave, so the player who takes over has to write the line, and
// just one player may do so.
TEST_F(RoomChatTest, TheOwnersLeaveIsWrittenByTheNextOwner) {
  BarePeer& host = Host("Host");
  photon().SetJoinRoom(host.client->Room().name, "");
  Seconds(0.5);
  BarePeer& other = Peer("Other");
  other.client->JoinRoom(host.client->Room().name, "");
  Seconds(0.5);
  ASSERT_TRUE(Client().InRoom());
  // Drops the join lines, so that the leave must be the single entry in the log.
  chat().chatMessages.clear();
  host.client->LeaveRoom();
  Seconds(0.5);
  // The game joined before Other and so inherits the room; the rest of the test depends on that.
  ASSERT_TRUE(Client().IsMaster());
  const std::string line = std::string("Host ").append(Texts().ToastPlayerLeavedTheRoom);
  ASSERT_EQ(chat().chatMessages.size(), 1u);
  EXPECT_EQ(chat().chatMessages[0].message, line);
  EXPECT_EQ(chat().chatMessages[0].ColorIndex, "2");
  // Other received the line once, and from the game, so it was sent to the room and not merely
  // added to the game's own log.
  EXPECT_EQ(other.events.Count(std::string("call 998 SendChat from ").append(std::to_string(Client().LocalActor()))), 1);
  // A guest's leave is still the owner's to write, once.
  other.client->LeaveRoom();
  Seconds(0.5);
  ASSERT_EQ(chat().chatMessages.size(), 2u);
  EXPECT_EQ(chat().chatMessages[1].message, std::string("Other ").append(Texts().ToastPlayerLeavedTheRoom));
}

TEST_F(RoomChatTest, TheChatServiceClientIsOnlineAfterEachConnection) {
  // Nothing is started here. The fixture's connection alone must have brought the chat client up,
  // so a missing client is a failure.
  chat::ChatClient* client = chat().chatClient.get();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->State(), chat::ChatState::Connected);
  EXPECT_EQ(client->Status(), chat::UserStatus::Online);
  EXPECT_EQ(client->UserId(), "player-1");
  EXPECT_EQ(client->Settings().protocol, chat::ConnectionProtocol::Udp);
  EXPECT_EQ(client->Settings().region, "EU");
}

TEST_F(RoomsTest, TheCountdownEndsOnceFiveServerSecondsAfterTheStartAndIsFreshInTheNextRoom) {
  GameRoom(1);
  auto* countdown = photon().gameObject().GetComponent<rooms::CountdownTimer>();
  ASSERT_NE(countdown, nullptr);
  int expired = 0;
  // Counts the calls instead of setting a flag, so that a second expiry would show.
  countdown->OnCountdownTimerHasExpired.push_back([&expired] { ++expired; });
  rooms::CountdownTimer::SetStartTime();
  // 4.5 s is still inside the five seconds; one more second makes 5.5 s and passes the end.
  Seconds(4.5);
  EXPECT_TRUE(countdown->Running());
  EXPECT_EQ(expired, 0);
  Seconds(1);
  EXPECT_EQ(expired, 1);
  EXPECT_FALSE(countdown->enabled());
  // Disabled, it ignores a new start time.
  rooms::CountdownTimer::SetStartTime();
  // Longer than a whole countdown, so a timer that had taken the new start time would have fired
  // by now.
  Seconds(6);
  EXPECT_EQ(expired, 1);
  // Leaving enables it again; a start long past ends it at the next property change.
  photon().SetLeftRoomInMenu();
  Seconds(0.5);
  EXPECT_TRUE(countdown->enabled());
  BarePeer& host = Host("Host");
  // The start time is in milliseconds of server time, so this start lies 9 s back, well beyond the
  // countdown's five.
  host.client->SetRoomProperties({{"StartTime", host.client->ServerTimestamp() - 9000}});
  Seconds(0.3);
  photon().SetJoinRoom(host.client->Room().name, "");
  Seconds(0.5);
  // Joining a room whose start time has already passed does not end the countdown by itself.
  EXPECT_EQ(expired, 1);
  // The property has nothing to do with the start time; any change makes the timer look at the
  // room's start time again.
  host.client->SetRoomProperties({{"map", 2}});
  Seconds(0.3);
  EXPECT_EQ(expired, 2);
}

TEST_F(RoomsTest, ThePlayerTakesTheLowestFreeNumberOnceTheLowerActorsHaveOne) {
  BarePeer& host = Host("Host");
  BarePeer& second = Peer("Second");
  second.client->JoinRoom(host.client->Room().name, "");
  Seconds(0.3);
  // The host holds number 0 and the second player none, so the game arrives as third actor with a
  // lower actor still unnumbered.
  host.client->SetLocalPlayerProperties({{"pNr", 0}});
  photon().SetJoinRoom(host.client->Room().name, "");
  Seconds(0.5);
  ASSERT_TRUE(Client().InRoom());
  const rooms::RoomPlayer* me = Client().Player(Client().LocalActor());
  EXPECT_EQ(rooms::PlayerNumbering::NumberOf(*me), -1);  // the second actor has none yet
  second.client->SetLocalPlayerProperties({{"pNr", 2}});
  Seconds(0.5);
  // Looks the player up again after time has run, instead of reading through the pointer fetched
  // before the change.
  me = Client().Player(Client().LocalActor());
  // 0 and 2 are taken, so 1 is the lowest free number. Had the game not waited for the second
  // actor, both could have claimed the same one.
  EXPECT_EQ(rooms::PlayerNumbering::NumberOf(*me), 1);  // the gap
  const auto& sorted = photon().gameObject().GetComponent<rooms::PlayerNumbering>()->SortedActors();
  // Sorted by number and not by actor: the host has 0, the game 1 and the second actor 2.
  EXPECT_EQ(sorted, (std::vector<int>{1, Client().LocalActor(), 2}));
}

}  // namespace
