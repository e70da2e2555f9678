// Two games on the room server program, in real time, after their first room: B first tries a
// room marked started whose match never loads and is sent back from the loading screen; A hosts,
// B joins and leaves, A leaves and hosts a room of another name, and B's browser, back from its
// room, drops the closed room, finds the new one and joins it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/rooms/EnetTransport.h"
#include "platform/rooms/SecureTransport.h"
#include "platform/rooms/RoomClient.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RoomGames.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;

constexpr const char* kHostScript = R"(until 300 ACCEPT
press ACCEPT
until 300 NETWORK STATUS = CONNECTED
press MultiplayerButton
until 300 CreateButton
press CreateButton
until 300 StartGameButton
until 300 Bruno: one
press LeftRoomButton
until 300 CreateButton
wait 2
press CreateButton
until 300 StartGameButton
type RoomNameInputField Ada Two
press SaveButton
until 300 Bruno: two
quit
)";

constexpr const char* kGuestScript = R"(until 300 ACCEPT
press ACCEPT
until 300 NETWORK STATUS = CONNECTED
press MultiplayerButton
until 300 Ghost Room
press Ghost Room
press JoinRoomButton
until 60 AN ERROR OCCURED IN JOINING THE ROOM
until 300 Ada Room
press Ada Room
press JoinRoomButton
until 300 ReadyButton
type ChatInputField one
press SendButton
until 300 Bruno: one
press LeftRoomButton
until 300 Ada Two
screen
press Ada Two
press JoinRoomButton
until 300 ReadyButton
type ChatInputField two
press SendButton
until 300 Bruno: two
quit
)";

TEST(RoomBrowserTest, AfterItsFirstRoomABrowserDropsClosedRoomsAndFindsNewOnes) {
  testing_files::TempFolder temp;
  testing_support::RoomGames games(temp.Path(), CARPARK_BINARY, CARPARK_ROOMS_PROGRAM);
  const auto tail = [&] { return games.Tail(); };
  ASSERT_TRUE(games.StartServer()) << tail();
  ChildProcess& rooms = games.Server();
  const std::string address = games.PinnedAddress();

  // The started room whose match never comes: its master marks it started and loads nothing.
  engine::SystemClock clock;
  rooms::SecureClientTransport transport(std::make_unique<rooms::EnetClientTransport>());
  rooms::RoomClient ghost(transport, clock);
  ghost.Connect(address, "Ghost", "id-Ghost", "3.00", {}, games.Ticket("id-Ghost", "Ghost"));
  const auto pumpFor = [&](std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
      ghost.Pump();
      rooms.Wait(5ms);
    }
  };
  // Pumped until it is in, with a deadline a loaded machine meets.
  const auto pumpUntil = [&](const std::function<bool()>& done) {
    return testing_support::WaitFor([&] {
      pumpFor(5ms);
      return done();
    });
  };
  ASSERT_TRUE(pumpUntil([&] { return ghost.IsConnectedAndReady(); })) << tail();
  ghost.CreateRoom({4, "", {{"rm", std::string("Ghost Room")}, {"map", 2}, {"gm", std::string("RACE")}, {"GameStarted", true}},
                    {"rm", "pw", "map", "gm"}});
  ASSERT_TRUE(pumpUntil([&] { return ghost.InRoom(); })) << tail();

  games.AddGame("a", "Ada", kHostScript);
  games.AddGame("b", "Bruno", kGuestScript);
  auto gameA = games.Start("a");
  auto gameB = games.Start("b");
  ASSERT_TRUE(gameA->Started() && gameB->Started());
  // The ghost keeps its room while the games play; a script that hangs ends itself at its `until`.
  const auto statuses = games.WaitForAll({gameA.get(), gameB.get()}, 720s, [&] { pumpFor(50ms); });
  EXPECT_EQ(statuses[1], 0) << tail();
  EXPECT_EQ(statuses[0], 0) << tail();

  // The browser B printed once the new room showed lists it and not the closed one.
  const std::string outB = games.Read("b.out");
  const std::size_t shown = outB.rfind("== Screen: UIPhotonShowRoom", outB.find("Ada Two"));
  ASSERT_NE(shown, std::string::npos) << tail();
  const std::string browser = outB.substr(shown, outB.find("\n== ", shown + 1) - shown);
  EXPECT_NE(browser.find("Ada Two"), std::string::npos) << browser;
  EXPECT_EQ(browser.find("Ada Room"), std::string::npos) << browser;
  EXPECT_NE(browser.find("Ghost Room"), std::string::npos) << browser;
  EXPECT_EQ(rooms.Stop(30s), 0) << tail();
}

}  // namespace
