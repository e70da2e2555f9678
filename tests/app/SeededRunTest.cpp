// A script repeats exactly: the world's seed is fixed for a script unless --seed gives one, so
// a drive among the parking city's traffic reads the same in every run of one seed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/files/TempFolder.h"

namespace {

// The first career level: belt, engine, D, then on the gas down the avenue and round two
// corners, among the traffic.
constexpr const char* kDrive =
    "wait 25\npress ACCEPT\nwait 2\npress CareerButton\nwait 2\npress ModeCareer\nwait 2\npress PlayButton\n"
    "wait 15\npress SafetyBeltButton\npress StartEngineButton\nset GearScrollbar 0\nwait 1\n"
    "hold GasGradualButton 8\nhold LeftButton 1\nhold GasGradualButton 6\nhold RightButton 1\n"
    "hold GasGradualButton 8\nwait 3\nquit\n";

// The driving status blocks the run printed: each "-- car:" line with the lines under it.
std::string StatusLines(const std::string& printed) {
  std::istringstream in(printed);
  std::string out;
  bool inBlock = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("-- car: ", 0) == 0) {
      inBlock = true;
    } else if (line.rfind("  ", 0) != 0) {
      inBlock = false;
    }
    if (inBlock) out.append(line).append("\n");
  }
  return out;
}

// Plays the drive with --fast on a fresh data folder; `seed` empty: the script's own.
std::string Play(std::string seed) {
  testing_files::TempFolder folder;
  const auto script = folder.Path() / "drive.txt";
  const auto out = folder.Path() / "out.txt";
  std::ofstream(script) << kDrive;
  std::string command = CARPARK_BINARY;
  command.append(" --fast");
  if (!seed.empty()) command.append(" --seed ").append(seed);
  command.append(" --script '").append(script.string()).append("' --data-dir '");
  command.append((folder.Path() / "data").string()).append("' >'").append(out.string()).append("' 2>/dev/null");
  const int raw = std::system(command.c_str());
  if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) return "exit " + std::to_string(raw);
  std::ifstream printed(out);
  return StatusLines(std::string(std::istreambuf_iterator<char>(printed), std::istreambuf_iterator<char>()));
}

TEST(SeededRunTest, OneSeedGivesTheSameStatusLinesAndAnotherSeedOtherTraffic) {
  std::vector<std::future<std::string>> runs;
  for (const char* seed : {"", "", "7", "7"}) runs.push_back(std::async(std::launch::async, Play, seed));
  std::vector<std::string> lines;
  for (auto& run : runs) lines.push_back(run.get());
  ASSERT_GT(lines[0].size(), 1000u) << lines[0];
  EXPECT_EQ(lines[0], lines[1]) << "two runs of one script";
  EXPECT_EQ(lines[2], lines[3]) << "two runs with --seed 7";
  // The traffic is in play: another seed meets other traffic, and the drive reads otherwise.
  EXPECT_NE(lines[0], lines[2]);
}

}  // namespace
