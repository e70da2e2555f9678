// Two games and the room server on loopback, in real time: Ada drives into Bruno's car, which
// stands 10 m ahead of hers at the start, in park with its engine off. Played a few times,
// since what the network does differs from run to run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/files/TempFolder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RoomGames.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kHostScript = R"(until 300 ACCEPT
press ACCEPT
until 300 NETWORK STATUS = CONNECTED
press MultiplayerButton
until 300 CreateButton
press CreateButton
until 300 StartGameButton
until 300 Bruno: hello from Bruno
press StartGameButton
until 300 UIPhotonGamePlay(Clone)
press ChatButton
type ChatInputField Ada is in
press SendButton
until 300 Bruno: Bruno parked
wait 2
cars
press SafetyBeltButton
press StartEngineButton
set GearScrollbar 0
wait 1
type ChatInputField Ada drives
press SendButton
hold GasGradualButton 4
hold BrakeButton 2
wait 3
cars
type ChatInputField Ada knocked
press SendButton
until 300 Bruno: Bruno has seen
quit
)";

// Bruno's car stays as the match starts it: in park, the engine off. Every game second of the
// wait prints its speed.
constexpr const char* kGuestScript = R"(until 300 ACCEPT
press ACCEPT
until 300 NETWORK STATUS = CONNECTED
press MultiplayerButton
until 300 Ada Room
press Ada Room
press JoinRoomButton
until 300 ReadyButton
press ReadyButton
type ChatInputField hello from Bruno
press SendButton
until 300 Bruno: hello from Bruno
until 300 UIPhotonGamePlay(Clone)
press ChatButton
until 300 Ada: Ada is in
wait 2
type ChatInputField Bruno parked
press SendButton
until 300 Ada: Ada drives
wait 10
until 300 Ada: Ada knocked
wait 1
cars
type ChatInputField Bruno has seen
press SendButton
wait 2
quit
)";

struct Place {
  double x = 0, y = 0, z = 0;
  long kmh = 0;
};

double Distance(const Place& a, const Place& b) { return std::hypot(a.x - b.x, a.z - b.z); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The places `cars` printed for that owner's car, in order.
std::vector<Place> Places(const std::string& output, const std::string& owner) {
  const std::vector<std::string> lines = Lines(output);
  std::vector<Place> out;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].rfind("ActorNumber ", 0) != 0 || lines[i].find(" | owner \"" + owner + "\" | ") == std::string::npos) continue;
    Place p;
    if (std::sscanf(lines[i + 1].c_str(), "  at (%lf, %lf, %lf), %ld km/h", &p.x, &p.y, &p.z, &p.kmh) == 4) out.push_back(p);
  }
  return out;
}

// The fastest the own car went by the status lines between two texts of the output.
std::optional<long> Fastest(const std::string& output, const std::string& from, const std::string& to) {
  const std::size_t begin = output.find(from);
  if (begin == std::string::npos) return std::nullopt;
  const std::size_t end = output.find(to, begin);
  std::optional<long> fastest;
  for (const std::string& line : Lines(output.substr(begin, end == std::string::npos ? std::string::npos : end - begin))) {
    long kmh = 0;
    if (std::sscanf(line.c_str(), "-- car: %ld km/h", &kmh) == 1) fastest = std::max(fastest.value_or(0), kmh);
  }
  return fastest;
}

class ParkedCarKnockTest : public ::testing::TestWithParam<int> {};

TEST_P(ParkedCarKnockTest, TheDriverIsStoppedTheParkedCarHoldsAndBothGamesAgree) {
  testing_files::TempFolder temp;
  testing_support::RoomGames games(temp.Path(), CARPARK_BINARY, CARPARK_ROOMS_PROGRAM);
  const auto tail = [&] { return games.Tail(); };
  ASSERT_TRUE(games.StartServer()) << tail();
  games.AddGame("a", "Ada", kHostScript);
  games.AddGame("b", "Bruno", kGuestScript);
  auto gameA = games.Start("a");
  auto gameB = games.Start("b");
  ASSERT_TRUE(gameA->Started() && gameB->Started());
  // Far above what the runs take; a script that hangs ends itself at its `until` first.
  EXPECT_EQ(gameA->Wait(900s), 0) << tail();
  EXPECT_EQ(gameB->Wait(300s), 0) << tail();
  const std::string outA = games.Read("a.out");
  const std::string outB = games.Read("b.out");

  const std::vector<Place> adaOnA = Places(outA, "Ada"), brunoOnA = Places(outA, "Bruno");
  const std::vector<Place> adaOnB = Places(outB, "Ada"), brunoOnB = Places(outB, "Bruno");
  ASSERT_EQ(adaOnA.size(), 2u) << tail();
  ASSERT_EQ(brunoOnA.size(), 2u) << tail();
  ASSERT_EQ(adaOnB.size(), 1u) << tail();
  ASSERT_EQ(brunoOnB.size(), 1u) << tail();

  // On Ada's game her car drove towards his and stopped at it, short of where it stands; his
  // stayed where it was.
  const Place& start = adaOnA[0];
  const Place& parked = brunoOnA[0];
  const double gap = Distance(start, parked);
  ASSERT_GT(gap, 5) << tail();
  const double along = ((adaOnA[1].x - start.x) * (parked.x - start.x) + (adaOnA[1].z - start.z) * (parked.z - start.z)) / gap;
  EXPECT_GT(along, 1) << "Ada's car did not drive\n" << tail();
  EXPECT_LT(along, gap - 2.5) << "Ada's car went into or through Bruno's\n" << tail();
  EXPECT_LT(Distance(brunoOnA[1], parked), 3) << tail();

  // On Bruno's game his car never passed a walking pace and stands.
  const auto fastest = Fastest(outB, "Ada: Ada drives", "Bruno: Bruno has seen");
  ASSERT_TRUE(fastest.has_value()) << tail();
  EXPECT_LE(*fastest, 6) << "km/h of the parked car\n" << tail();
  EXPECT_LE(brunoOnB[0].kmh, 1) << tail();

  // Both games have both cars in the same places, within a few metres.
  EXPECT_LT(Distance(adaOnA[1], adaOnB[0]), 3) << tail();
  EXPECT_LT(Distance(brunoOnA[1], brunoOnB[0]), 3) << tail();
  EXPECT_EQ(games.Server().Stop(30s), 0) << tail();
}

INSTANTIATE_TEST_SUITE_P(Runs, ParkedCarKnockTest, ::testing::Range(0, 3));

}  // namespace
