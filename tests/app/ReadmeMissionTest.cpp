// The README's first mission, played by the game program from its script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/ReadmeScript.h"

namespace {

TEST(ReadmeMissionTest, ParkingInTheSpotAheadOffersTheCargoLevelAndAcceptingShowsTheFinishAndThePanel) {
  const auto script = readme::Script("first-mission.txt");
  ASSERT_TRUE(script);
  const readme::Run run = readme::Play(*script);
  // The script's `until` ends it as failed when the offer never shows.
  ASSERT_EQ(run.status, 0) << run.printed;
  const std::string& all = run.printed;
  const auto offered = all.find("(RejectButton)");
  ASSERT_NE(offered, std::string::npos) << all;
  EXPECT_NE(all.rfind("CityStartSpotVolume: 0 m", offered), std::string::npos) << all;
  const std::string mission = all.substr(offered);
  // The finish marker shows only once the mission runs.
  EXPECT_EQ(all.substr(0, offered).find("VehicleSpawnPoint: 582 m"), std::string::npos);
  EXPECT_NE(mission.find("VehicleSpawnPoint: 582 m"), std::string::npos) << mission;
  for (const char* line : {"  Cargo\n", "  Arrive at the targeted place in time!\n", "  TARGET TIME: 2:30.000\n"}) {
    EXPECT_NE(mission.find(line), std::string::npos) << line << mission;
  }
  const std::vector<double> running = readme::Readings(mission, R"(ModeCurrent1Text: CURRENT TIME: 0:0([0-9.]+))");
  ASSERT_GE(running.size(), 2u) << mission;
  EXPECT_GT(running.back(), running.front());
}

// The first mission as the README plays it, but left to run out with the gas held in park: the
// end puts the cargo car in gear and the own car comes back, and neither may drive off while
// the lever shows P.
TEST(ReadmeMissionTest, AMissionThatEndsWithTheGasHeldLeavesTheCarStandingInPark) {
  const auto start = readme::Script("first-mission.txt");
  ASSERT_TRUE(start);
  // Up to the offer in the spot, then the mission accepted on the driving screen.
  const auto offer = start->find("\nuntil ");
  ASSERT_NE(offer, std::string::npos);
  std::string script = start->substr(0, start->find('\n', offer + 1) + 1);
  script.append(
      "press AcceptButton\n"
      "wait 2\n"
      "press SafetyBeltButton\n"
      "press StartEngineButton\n"
      "hold GasGradualButton 156\n"
      "quit\n");
  const readme::Run run = readme::Play(script);
  ASSERT_EQ(run.status, 0) << run.printed;
  const std::string& all = run.printed;
  const auto last = all.rfind("ModeCurrent1Text: CURRENT TIME: 2:29");
  ASSERT_NE(last, std::string::npos) << "the mission did not run out";
  const std::string after = all.substr(last);
  EXPECT_EQ(after.find("VehicleSpawnPoint:"), std::string::npos) << "still running";
  const std::vector<double> speeds = readme::Readings(after, R"(-- car: ([0-9]+) km/h, gear P, )");
  const std::vector<double> lines = readme::Readings(after, R"(-- car: ([0-9]+) km/h)");
  // About five game seconds of gas after the end, printed once a second.
  ASSERT_GE(lines.size(), 4u) << after;
  EXPECT_EQ(speeds, std::vector<double>(lines.size(), 0.0)) << after;
}

}  // namespace
