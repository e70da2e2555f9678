// The README's first drive, played by the game program from a script as a new player would:
// the first career level from the mode screen to its end screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "tests/app/ReadmeScript.h"
#include "tests/app/window/WindowRun.h"

namespace {

// The first level's tutorial, step by step: its arrow is said beside the control of each step,
// the lever and the pedal as well as the buttons, never on a line of its own.
TEST(ReadmeDriveTest, EachTutorialStepNamesItsControl) {
  const auto script = readme::Script("first-drive.txt");
  ASSERT_TRUE(script);
  const readme::Run run = readme::Play(*script);
  ASSERT_EQ(run.status, 0);
  const std::string& all = run.printed;
  for (const char* step : {"Safety belt | <- tutorial: use this next (SafetyBeltButton)",
                           "Start engine | <- tutorial: use this next (StartEngineButton)",
                           "<GearScrollbar> 0.41 (0 to 1) | <- tutorial: use this next",
                           "<GasGradualButton> 0 (0 to 1) | <- tutorial: use this next"}) {
    EXPECT_NE(all.find(step), std::string::npos) << step << "\n" << all;
  }
  EXPECT_EQ(all.find("\n  <- tutorial: use this next\n"), std::string::npos) << all;
}

TEST(ReadmeDriveTest, BeltEngineLeverGasAndBrakeParkTheFirstLevelAndWinIt) {
  const auto script = readme::Script("first-drive.txt");
  ASSERT_TRUE(script);
  const readme::Run run = readme::Play(*script);
  ASSERT_EQ(run.status, 0);
  const std::string& all = run.printed;
  // From the engine's start on: the drive itself.
  const auto started = all.find("engine on --");
  ASSERT_NE(started, std::string::npos) << all;
  const std::string drive = all.substr(started);
  const std::vector<double> speeds = readme::Readings(drive, R"(-- car: (\d+) km/h)");
  const std::vector<double> distances = readme::Readings(drive, R"(TargetDistanceMetreText: ([0-9.]+) mt)");
  ASSERT_GE(speeds.size(), 3u) << all;
  ASSERT_GE(distances.size(), 3u) << all;
  EXPECT_GT(*std::max_element(speeds.begin(), speeds.end()), speeds.front() + 5) << all;
  EXPECT_LT(distances.back(), distances.front() - 3) << all;
  EXPECT_NE(all.find("== Screen: GamePlay(Clone) =="), std::string::npos);
  // The gauge card's speed and gear in first, each under its own name.
  EXPECT_FALSE(std::regex_search(all, std::regex(R"(Speedometer: \d+\n  Speedometer: )"))) << all;
  EXPECT_NE(all.find("  Gear: 1\n"), std::string::npos) << all;
  // Parked without a crash: the end screen pays the level and all three crashes left.
  const auto won = drive.find("== Screen: GameEnd(Clone) ==");
  ASSERT_NE(won, std::string::npos) << all;
  EXPECT_EQ(drive.find("1/3"), std::string::npos) << all;
  const std::string screen = drive.substr(won);
  EXPECT_NE(screen.find("  SUCCESS\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Total credits count: 1,300"), std::string::npos) << screen;
  EXPECT_NE(screen.find("NEXT 3 (NextButton)"), std::string::npos) << screen;
}

// The script names objects, not labels, so it plays the same in every language.
TEST(ReadmeDriveTest, TheFirstDriveWinsInGermanToo) {
  const auto script = readme::Script("first-drive.txt");
  ASSERT_TRUE(script);
  const readme::Run run = readme::Play(*script, "LANG=de_DE.UTF-8 LC_ALL= LC_MESSAGES=");
  ASSERT_EQ(run.status, 0) << run.printed;
  const auto won = run.printed.find("== Screen: GameEnd(Clone) ==");
  ASSERT_NE(won, std::string::npos) << run.printed;
  EXPECT_NE(run.printed.find("  ERFOLG\n", won), std::string::npos) << run.printed.substr(won);
  EXPECT_NE(run.printed.find("Total credits count: 1,300", won), std::string::npos) << run.printed.substr(won);
}

// The same drive with the window open under a display: the window draws beside the terminal and
// the drive parks and wins as it does in the terminal.
TEST(ReadmeDriveTest, TheFirstDriveWinsInTheWindowToo) {
  if (!window_run::HasDisplay()) GTEST_SKIP() << "no display (DISPLAY is not set)";
  const auto script = readme::Script("first-drive.txt");
  ASSERT_TRUE(script);
  const window_run::Run run = window_run::Play(*script, "--window", "LC_ALL=C");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  const auto won = run.printed.find("== Screen: GameEnd(Clone) ==");
  ASSERT_NE(won, std::string::npos) << run.printed;
  const std::string screen = run.printed.substr(won);
  EXPECT_NE(screen.find("  SUCCESS\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Total credits count: 1,300"), std::string::npos) << screen;
}

}  // namespace
