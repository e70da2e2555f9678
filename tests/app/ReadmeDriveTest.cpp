// The README's first drive, played by the game program from a script as a new player would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/platform/files/TempFolder.h"

namespace {

// The first group of every match of `pattern` in the printed text, as numbers, in order.
std::vector<double> Readings(const std::string& text, const std::string& pattern) {
  std::vector<double> out;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    out.push_back(std::stod((*it)[1].str()));
  }
  return out;
}

TEST(ReadmeDriveTest, BeltEngineLeverAndGasRaiseTheSpeedAndBringTheSpotNearer) {
  testing_files::TempFolder folder;
  const auto script = folder.Path() / "drive.txt";
  const auto data = folder.Path() / "data";
  // The script exactly as the README shows it.
  std::ifstream readme(std::filesystem::path(__FILE__).parent_path() / "../../README.md");
  const std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
  const std::string opening = "$ cat > first-drive.txt <<'END'\n";
  const auto from = text.find(opening);
  ASSERT_NE(from, std::string::npos);
  const auto begin = from + opening.size();
  const auto end = text.find("END\n", begin);
  ASSERT_NE(end, std::string::npos);
  std::ofstream(script) << text.substr(begin, end - begin);
  const auto out = folder.Path() / "out.txt";
  std::string command = CARPARK_BINARY;
  command.append(" --fast --script '").append(script.string()).append("' --data-dir '").append(data.string());
  command.append("' >'").append(out.string()).append("' 2>/dev/null");
  ASSERT_EQ(std::system(command.c_str()), 0);

  std::ifstream printed(out);
  const std::string all((std::istreambuf_iterator<char>(printed)), std::istreambuf_iterator<char>());
  // From the engine's start on: the drive itself.
  const auto started = all.find("engine on --");
  ASSERT_NE(started, std::string::npos) << all;
  const std::string drive = all.substr(started);
  const std::vector<double> speeds = Readings(drive, R"(-- car: (\d+) km/h)");
  const std::vector<double> distances = Readings(drive, R"(TargetDistanceMetreText: ([0-9.]+) mt)");
  ASSERT_GE(speeds.size(), 3u) << all;
  ASSERT_GE(distances.size(), 3u) << all;
  EXPECT_GT(speeds.back(), speeds.front() + 5) << all;
  EXPECT_LT(distances.back(), distances.front() - 3) << all;
  EXPECT_NE(all.find("== Screen: GamePlay(Clone) =="), std::string::npos);
}

}  // namespace
