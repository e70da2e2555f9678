/*
 * Drives a terminal front end over live multiplayer state and searches the text it writes into a
 * string stream. One test works on the room browser: peers host, join and change rooms while
 * frames run, and the printed rows are checked for player count, map, mode and marks. The other
 * starts a two-player match and sends chat lines from one peer. In both, the front end's
 * AfterFrame follows each game frame, so a change has to be given some frames before its text is
 * looked for.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "app/ScreenSource.h"
#include "app/TerminalFrontEnd.h"
#include "frame/UIManager.h"
#include "multiplayer/PhotonChatManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/UIPhotonGamePlay.h"
#include "platform/engine/World.h"
#include "tests/multiplayer/RoomGameFixture.h"
#include "tests/support/MatchFixture.h"

namespace {

// The terminal prints what changes on the room screens by itself, without a `screen` command.
class TerminalBrowserTest : public testing_rooms::RoomGameTest {
 protected:
  void Run(double seconds) {
    // Seconds become frames at 60 a second, cut to a whole number: Run(0.5) is 30 frames, Run(4)
    // is 240.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Frames(1);
      ui.AfterFrame();
    }
  }
  // What was printed since the last call.
  std::string Printed() {
    // The stream is not emptied, so seen_ keeps how much was already handed out and the rest is
    // the new text, empty when nothing was printed. Clearing out without resetting seen_ would
    // make substr throw.
    std::string all = out.str();
    std::string fresh = all.substr(seen_);
    seen_ = all.size();
    return fresh;
  }

  // Must stay above ui, which is built with it: members are initialised in the order they are
  // declared.
  std::ostringstream out;
  app::TerminalFrontEnd ui{out, app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays};
  std::size_t seen_ = 0;
};

TEST_F(TerminalBrowserTest, ARowThatChangesIsPrintedAgainWithItsLockAndFullMarks) {
  testing_rooms::BarePeer& ann = Host("Ann");
  // Gives the "map" value of 2, set on Ann's room further down, a name to be printed by: Day City.
  PhotonOnJoined::Instance->multiplayerMapList = {{"CITYDay", MultiplayerMapList::CITYDay, 2, "Day City", {}}};
  UIManager::Instance->UICreatePrefabs(UIPrefabNames::UIPhotonShowRoom);
  Run(4);
  std::string printed = Printed();
  ASSERT_NE(printed.find("Ann Room"), std::string::npos) << printed;
  EXPECT_NE(printed.find("1/4"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("FULL"), std::string::npos) << printed;

  // A second player and the owner's save of map and mode reach the terminal on their own.
  testing_rooms::BarePeer& bob = Peer("Bob");
  bob.client->JoinRoom(ann.client->Room().name, "");
  ann.client->SetRoomProperties({{"map", 2}, {"gm", std::string("DRIFT")}});
  Run(4);
  // Holds only what came after the first check, so the old 1/4 row cannot stand in for a fresh
  // one.
  printed = Printed();
  EXPECT_NE(printed.find("2/4"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Day City"), std::string::npos) << printed;
  EXPECT_NE(printed.find("DRIFT"), std::string::npos) << printed;

  // A locked room and a full one say so.
  Host("Cem", "secret");
  testing_rooms::BarePeer& dan = Peer("Dan");
  dan.client->CreateRoom({2, "", {{"rm", std::string("Dan Room")}}, {"rm", "pw", "map", "gm"}});
  // Eve joins by the room name Dan's client holds, so 30 frames pass between the create and the
  // join.
  Run(0.5);
  Peer("Eve").client->JoinRoom(dan.client->Room().name, "");
  Run(4);
  printed = out.str();
  // A changed row is printed again, so the last printing counts; an earlier one of Dan's row,
  // before Eve came, would lack FULL.
  const std::size_t cem = printed.rfind("Cem Room");
  const std::size_t danRow = printed.rfind("Dan Room");
  ASSERT_NE(cem, std::string::npos) << printed;
  ASSERT_NE(danRow, std::string::npos) << printed;
  // Cuts from the room's name to the end of its line, so a mark on a neighbouring row is not
  // credited to this one.
  const std::string cemLine = printed.substr(cem, printed.find('\n', cem) - cem);
  const std::string danLine = printed.substr(danRow, printed.find('\n', danRow) - danRow);
  // Each row is checked for its own mark and against the other's, so printing both marks on both
  // rows would fail.
  EXPECT_NE(cemLine.find("\xF0\x9F\x94\x92"), std::string::npos) << cemLine;
  EXPECT_EQ(cemLine.find("FULL"), std::string::npos) << cemLine;
  EXPECT_NE(danLine.find("FULL"), std::string::npos) << danLine;
  EXPECT_EQ(danLine.find("\xF0\x9F\x94\x92"), std::string::npos) << danLine;
}

TEST(TerminalMatchTest, AChatLineIsPrintedAsItArrives) {
  testing_support::MatchFixture m;
  ASSERT_TRUE(m.StartRace({"Ann", "Bob"}));
  // Chat is sent only once the play screen exists, for which the match gets up to 3 seconds.
  ASSERT_TRUE(m.Until([&] { return m.game.world().FindObjectOfType<UIPhotonGamePlay>() != nullptr; }, 3.0));
  std::ostringstream out;
  app::TerminalFrontEnd ui{out, app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays};
  auto run = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      m.Frame();
      ui.AfterFrame();
    }
  };
  run(2);
  testing_rooms::ScriptedRoomPeer& ann = m.peer(0);
  const auto say = [&](const std::string& line) {
    // Goes out as the peer's remote call to all, carrying the sender's actor number ahead of the
    // text.
    ann.Call(PhotonChatManager::kViewID, PhotonChatManager::kChatCall, rooms::CallTarget::All,
             {std::int32_t(ann.actor()), line, std::string("0")});
  };
  say("first line");
  run(1);
  EXPECT_NE(out.str().find("first line"), std::string::npos) << out.str();
  // A second line over the notice still shown.
  say("second line");
  run(1);
  EXPECT_NE(out.str().find("second line"), std::string::npos) << out.str();
}

}  // namespace
