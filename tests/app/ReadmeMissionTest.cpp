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
  EXPECT_EQ(all.substr(0, offered).find("VehicleSpawnPoint: 600 m"), std::string::npos);
  EXPECT_NE(mission.find("VehicleSpawnPoint: 600 m"), std::string::npos) << mission;
  for (const char* line : {"  Cargo\n", "  Arrive at the targeted place in time!\n", "  TARGET TIME: 2:30.000\n"}) {
    EXPECT_NE(mission.find(line), std::string::npos) << line << mission;
  }
  const std::vector<double> running = readme::Readings(mission, R"(ModeCurrent1Text: CURRENT TIME: 0:0([0-9.]+))");
  ASSERT_GE(running.size(), 2u) << mission;
  EXPECT_GT(running.back(), running.front());
}

}  // namespace
