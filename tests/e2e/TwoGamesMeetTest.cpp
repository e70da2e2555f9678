// Two games and the room server as three programs on loopback, in real time: the room
// server's clock is the wall clock, which a game on --fast would outrun. A hosts, B joins from
// the browser; they chat in the lobby, start, see each other's car and look in the match and
// leave from the pause screen. The scripts wait for what the other game does with `until`.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/files/TempFolder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RoomGames.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
namespace fs = std::filesystem;

// B's car gets a spoiler and a decal in the garage, bought as a player buys them.
constexpr const char* kGarageScript = R"(until 300 ACCEPT
press ACCEPT
until 300 GarageButton
press GarageButton
until 300 CustomizeButton
press CustomizeButton
until 300 PartsButton
press PartsButton
until 300 Spoiler_Spoiler_1
press Spoiler_Spoiler_1
until 300 BUY (BuyButton)
press BuyButton
until 300 1/17
press BackButton
until 300 WrapButton
press WrapButton
until 300 AcceptButton
press AcceptButton
until 300 DoneButton
press DoneButton
until 300 OpenDecalListButton
press OpenDecalListButton
until 300 Decal_Flags_21
press Decal_Flags_21
until 300 1,000 money (BuyButton)
press BuyButton
quit
)";

// Every "is in" line follows its sender's car, and every "has seen" line its sender's `cars`,
// so neither game lists cars before the other's came or leaves before the other listed them.
constexpr const char* kHostScript = R"(until 300 ACCEPT
press ACCEPT
until 300 NETWORK STATUS = CONNECTED
press MultiplayerButton
until 300 CreateButton
press CreateButton
until 300 StartGameButton
until 300 Bruno: hello from Bruno
screen
press StartGameButton
until 300 UIPhotonGamePlay(Clone)
press ChatButton
type ChatInputField Ada is in
press SendButton
until 300 Bruno: Bruno is in
cars
type ChatInputField Ada has seen
press SendButton
until 300 Bruno: Bruno has seen
press PauseButton
until 300 LeaveButton
press LeaveButton
until 300 MainMenu(Clone)
quit
)";

// B's consent was given in the garage run.
constexpr const char* kGuestScript = R"(until 300 NETWORK STATUS = CONNECTED
press MultiplayerButton
until 300 Ada Room
press Ada Room
press JoinRoomButton
until 300 ReadyButton
press ReadyButton
type ChatInputField hello from Bruno
press SendButton
until 300 Bruno: hello from Bruno
screen
until 300 UIPhotonGamePlay(Clone)
press ChatButton
type ChatInputField Bruno is in
press SendButton
until 300 Ada: Ada is in
cars
type ChatInputField Bruno has seen
press SendButton
until 300 Ada: Ada has seen
press PauseButton
until 300 LeaveButton
press LeaveButton
until 300 MainMenu(Clone)
quit
)";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The `cars` line of the car owned by that nickname.
std::string CarLine(const std::string& output, const std::string& owner) {
  for (const std::string& line : Lines(output)) {
    if (line.rfind("ActorNumber ", 0) == 0 && line.find(" | owner \"" + owner + "\" | ") != std::string::npos) return line;
  }
  return {};
}

// The fields of a car line between "mine" / "not mine" and the received decal: car and look.
std::string Look(const std::string& line) {
  const std::size_t mine = line.find("mine | ");
  const std::size_t received = line.rfind(" | ");
  if (mine == std::string::npos || received == std::string::npos || received <= mine) return {};
  return line.substr(mine + 7, received - mine - 7);
}

// The names listed under the lobby's last "PLAYER LIST" heading, up to the chat.
std::vector<std::string> LastPlayerList(const std::string& output) {
  const std::vector<std::string> lines = Lines(output);
  std::vector<std::string> names;
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (lines[i] != "  PLAYER LIST") continue;
    // Rows are a name, its marks and its buttons; the chat log or the input field comes next.
    for (std::size_t k = i + 1; k < lines.size(); ++k) {
      const std::string& l = lines[k];
      if (l.size() <= 2 || l.rfind("  ", 0) != 0 || l[2] == ' ' || l[2] == '<' || l[2] == '-') break;
      // A row's ready mark ("✔ READY") is not a name.
      if (l[2] != '[' && l.compare(2, 3, "\u2714") != 0) names.push_back(l.substr(2));
    }
    break;
  }
  return names;
}

class TwoGamesMeetTest : public ::testing::Test {
 protected:
  testing_files::TempFolder temp_;
  testing_support::RoomGames games_{temp_.Path(), CARPARK_BINARY, CARPARK_ROOMS_PROGRAM};
};

TEST_F(TwoGamesMeetTest, AHostsBJoinsTheyChatRaceSeeEachOthersCarsAndLeave) {
  const fs::path b = temp_.Path() / "b";
  const auto Diagnostics = [&] { return games_.Tail(); };

  // B's garage, before any server: the game's own store and decal writer.
  {
    auto garage = games_.StartAlone("garage", "b", R"({"PlayerName": "Bruno"})", kGarageScript, true);
    ASSERT_TRUE(garage->Started());
    const auto status = garage->Wait(600s);
    ASSERT_EQ(status, 0) << Diagnostics();
  }
  ASSERT_TRUE(fs::is_directory(b / "DecalSavedOutput")) << Diagnostics();
  std::vector<fs::path> decals;
  for (const auto& entry : fs::directory_iterator(b / "DecalSavedOutput")) decals.push_back(entry.path());
  ASSERT_EQ(decals.size(), 1u) << Diagnostics();
  const auto decalBytes = fs::file_size(decals[0]);

  ASSERT_TRUE(games_.StartServer()) << Diagnostics();
  ChildProcess& rooms = games_.Server();
  games_.AddGame("a", "Ada", kHostScript);
  games_.AddGame("b", "Bruno", kGuestScript);
  auto gameA = games_.Start("a");
  auto gameB = games_.Start("b");
  ASSERT_TRUE(gameA->Started() && gameB->Started());
  // Far above what the runs take; a script that hangs ends itself at its `until` first.
  const auto statuses = games_.WaitForAll({gameA.get(), gameB.get()}, 900s);
  EXPECT_EQ(statuses[0], 0) << Diagnostics();
  EXPECT_EQ(statuses[1], 0) << Diagnostics();

  const std::string outA = games_.Read("a.out");
  const std::string outB = games_.Read("b.out");
  EXPECT_EQ(LastPlayerList(outA), (std::vector<std::string>{"Ada", "Bruno"})) << Diagnostics();
  EXPECT_EQ(LastPlayerList(outB), (std::vector<std::string>{"Ada", "Bruno"})) << Diagnostics();

  // Each game lists the other's car as its owner has it, and A has B's decal on it.
  const std::string brunoOnB = CarLine(outB, "Bruno");
  const std::string brunoOnA = CarLine(outA, "Bruno");
  const std::string adaOnA = CarLine(outA, "Ada");
  const std::string adaOnB = CarLine(outB, "Ada");
  EXPECT_NE(brunoOnB.find("| mine |"), std::string::npos) << brunoOnB;
  EXPECT_NE(brunoOnA.find("| not mine |"), std::string::npos) << brunoOnA;
  EXPECT_NE(adaOnB.find("| not mine |"), std::string::npos) << adaOnB;
  EXPECT_NE(Look(brunoOnB), "");
  EXPECT_EQ(Look(brunoOnA), Look(brunoOnB));
  EXPECT_EQ(Look(adaOnB), Look(adaOnA));
  EXPECT_NE(brunoOnB.find(" | decal | spoiler Spoiler_1 | "), std::string::npos) << brunoOnB;
  EXPECT_NE(brunoOnA.find(" | received decal on, " + std::to_string(decalBytes) + " bytes"), std::string::npos) << brunoOnA;

  // The README's walkthrough shows what these games print: the browser's row of the room on
  // the guest's screen, and the owner's `cars` in its order, the owner's own car as it is
  // (the guest's looks differ here: it bought a spoiler and a decal).
  const std::string readme = testing_support::ReadFile(fs::path(CARPARK_SOURCE_DIR) / "README.md");
  std::smatch row;
  ASSERT_TRUE(std::regex_search(readme, row, std::regex(R"(`(\[\d+\] Ada Room \| [^`]*)`)")));
  std::string rows;
  for (const std::string& line : Lines(outB)) {
    if (line.find("Ada Room |") != std::string::npos) rows += line + "\n";
  }
  EXPECT_NE(outB.find("\n  " + row[1].str() + "\n"), std::string::npos) << "the README: " << row[1] << "\nprinted:\n" << rows;
  // The connected main menu's region and multiplayer buttons, as numbered there.
  for (const char* button : {R"(`(\[\d+\] Europe \(ServerSelectButton\))`)", R"(`(\[\d+\] MULTIPLAYER \(MultiplayerButton\))`)"}) {
    std::smatch shownAs;
    ASSERT_TRUE(std::regex_search(readme, shownAs, std::regex(button))) << button;
    EXPECT_NE(outA.find("\n  " + shownAs[1].str() + "\n"), std::string::npos) << shownAs[1];
  }
  std::vector<std::string> shown, written;
  for (const std::string& line : Lines(outA)) {
    if (line.rfind("ActorNumber ", 0) == 0) shown.push_back(line);
  }
  for (const std::string& line : Lines(readme.substr(readme.find("`cars` lists both cars")))) {
    if (line.rfind("   ActorNumber ", 0) == 0) written.push_back(line.substr(3));
    if (line == "   ```" && !written.empty()) break;
  }
  const auto owners = [](const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) out.push_back(line.substr(0, line.find("mine | ") + 4));
    return out;
  };
  EXPECT_EQ(owners(shown), owners(written));
  ASSERT_EQ(written.size(), 2u);
  for (const std::string& line : written) {
    if (line.find(" | owner \"Ada\" | ") != std::string::npos) {
      EXPECT_EQ(adaOnA, line);
    }
  }

  // Both gone, the server drops the room; then it stops cleanly.
  std::string room;
  for (const std::string& line : Lines(games_.Read("rooms.err"))) {
    const std::string made = "carpark-rooms: room ";
    if (line.rfind(made, 0) == 0 && line.ends_with(" created by Ada")) room = line.substr(made.size(), line.size() - made.size() - 15);
  }
  ASSERT_FALSE(room.empty()) << Diagnostics();
  EXPECT_TRUE(games_.WaitForLine("rooms.err", "carpark-rooms: room " + room + " closed")) << Diagnostics();
  EXPECT_EQ(rooms.Stop(30s), 0) << Diagnostics();
}

}  // namespace
