// Two games and the room server as programs on loopback, in real time: a match start that fails.
// The server killed as the countdown ends, or a game held still while its map loads until the
// server has cut it off: the game that lost its room comes back to the main menu with no loading
// screen over it and its sound on.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>

#include "tests/platform/files/TempFolder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RoomGames.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::WaitFor;

// After the start each game waits for the main menu of its way back (the browser and the lobby
// come from the main menu, so it shows again only then), lets it settle and prints it once more.
constexpr const char* kWayBack = R"(until 900 MainMenu(Clone)
until 120 NOT CONNECTED
wait 10
screen
quit
)";

std::string HostScript() {
  return std::string(R"(until 300 ACCEPT
press ACCEPT
until 300 NETWORK STATUS = CONNECTED
press MultiplayerButton
until 300 CreateButton
press CreateButton
until 300 StartGameButton
until 300 Bruno: ready
press StartGameButton
)") + kWayBack;
}

std::string GuestScript() {
  return std::string(R"(until 300 ACCEPT
press ACCEPT
until 300 NETWORK STATUS = CONNECTED
press MultiplayerButton
until 300 Ada Room
press Ada Room
press JoinRoomButton
until 300 ReadyButton
press ReadyButton
type ChatInputField ready
press SendButton
)") + kWayBack;
}

// What the game printed last: the screen its script asked for at the end.
std::string LastPrint(const std::string& output) {
  const std::size_t at = output.rfind("== Screen: ");
  return at == std::string::npos ? std::string() : output.substr(at);
}

// The last of the log's lines about the game's sound.
std::string LastSoundLine(const std::string& log) {
  const std::size_t on = log.rfind("sound: back on");
  const std::size_t off = log.rfind("sound: silenced");
  if (on == std::string::npos && off == std::string::npos) return {};
  if (off == std::string::npos || (on != std::string::npos && on > off)) return "sound: back on";
  return "sound: silenced";
}

class MatchStartCutOffTest : public ::testing::Test {
 protected:
  MatchStartCutOffTest() : games_(temp_.Path(), CARPARK_BINARY, CARPARK_ROOMS_PROGRAM) {}

  void ExpectOnTheMainMenu(const std::string& name) {
    SCOPED_TRACE(name);
    const std::string last = LastPrint(games_.Read(name + ".out"));
    const std::string log = games_.Read(name + "/carpark.log");
    const std::string logEnd = log.substr(log.size() > 8000 ? log.size() - 8000 : 0);
    EXPECT_EQ(last.rfind("== Screen: MainMenu(Clone) ==", 0), 0u) << games_.Tail();
    EXPECT_EQ(last.find("-- UILoadingContainer --"), std::string::npos) << last << "\n--- log (end) ---\n" << logEnd;
    EXPECT_EQ(LastSoundLine(log), "sound: back on") << logEnd;
  }

  testing_files::TempFolder temp_;
  testing_support::RoomGames games_;
};

TEST_F(MatchStartCutOffTest, TheServerGoneAsTheCountdownEndsLeavesBothGamesOnTheMainMenu) {
  ASSERT_TRUE(games_.StartServer()) << games_.Tail();
  games_.AddGame("a", "Ada", HostScript());
  games_.AddGame("b", "Bruno", GuestScript());
  auto a = games_.Start("a");
  auto b = games_.Start("b");
  ASSERT_TRUE(a->Started() && b->Started());
  const auto expired = [&](const std::string& name) {
    return games_.Read(name + "/carpark.log").find("OnCountdownTimerIsExpired") != std::string::npos;
  };
  ASSERT_TRUE(WaitFor([&] { return expired("a") && expired("b"); }, 600s)) << games_.Tail();
  ::kill(games_.Server().Pid(), SIGKILL);
  const auto statuses = games_.WaitForAll({a.get(), b.get()}, 600s);
  EXPECT_EQ(statuses[0], 0) << games_.Tail();
  EXPECT_EQ(statuses[1], 0) << games_.Tail();
  ExpectOnTheMainMenu("a");
  ExpectOnTheMainMenu("b");
}

TEST_F(MatchStartCutOffTest, AGameCutOffWhileItsMapLoadsEndsOnTheMainMenu) {
  ASSERT_TRUE(games_.StartServer()) << games_.Tail();
  // The host plays on alone once the other is gone, and leaves from the pause screen.
  games_.AddGame("a", "Ada", std::string(R"(until 300 ACCEPT
press ACCEPT
until 300 NETWORK STATUS = CONNECTED
press MultiplayerButton
until 300 CreateButton
press CreateButton
until 300 StartGameButton
until 300 Bruno: ready
press StartGameButton
until 900 UIPhotonGamePlay(Clone)
press PauseButton
until 300 LeaveButton
press LeaveButton
until 300 MainMenu(Clone)
quit
)"));
  games_.AddGame("b", "Bruno", GuestScript());
  auto a = games_.Start("a");
  auto b = games_.Start("b");
  ASSERT_TRUE(a->Started() && b->Started());
  // The host has its map and waits for the guest's: the guest's is loading now.
  const auto hostLoaded = [&] {
    const std::string log = games_.Read("a/carpark.log");
    return log.find("setting text waiting for players! ") != std::string::npos ||
           log.find("OnCountdownTimerIsExpired") != std::string::npos;
  };
  ASSERT_TRUE(WaitFor(hostLoaded, 600s)) << games_.Tail();
  ::kill(b->Pid(), SIGSTOP);
  const bool cutOff = games_.WaitForLine("rooms.err", "player Bruno left", 180s).has_value();
  ::kill(b->Pid(), SIGCONT);
  ASSERT_TRUE(cutOff) << games_.Tail();
  const auto statuses = games_.WaitForAll({a.get(), b.get()}, 900s);
  EXPECT_EQ(statuses[1], 0) << games_.Tail();
  EXPECT_EQ(statuses[0], 0) << games_.Tail();
  ExpectOnTheMainMenu("b");
  EXPECT_EQ(games_.Server().Stop(30s), 0) << games_.Tail();
}

}  // namespace
