/*
 * Drives app::LogFile on a real folder and reads the files back: lines written before and after
 * Open keep their order, a write past the size bound starts a new file, and a symbolic link in the
 * log's place makes Open fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/LogFile.h"
#include "tests/support/HeadlessWorld.h"

namespace {

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct LogFileTest : ::testing::Test {
  testing_support::HeadlessWorld h;
  std::filesystem::path folder = h.dataFolder();
  std::filesystem::path log = folder / app::LogFile::kName;
};

TEST_F(LogFileTest, KeepsLinesFromBeforeItOpensAndMovesAsideAtItsBound) {
  app::LogFile file(48);
  file.Write("Screen.safeArea.X->57.6");
  ASSERT_EQ(file.Open(folder), "");
  file.Write("Error -> URLTime");
  EXPECT_EQ(Read(log), "Screen.safeArea.X->57.6\nError -> URLTime\n");

  // With newlines the log holds 24 + 17 = 41 bytes; these 22 would make 63, past 48.
  file.Write("Authentication failed");  // over 48 bytes together: the old lines move aside
  EXPECT_EQ(Read(log), "Authentication failed\n");
  EXPECT_EQ(Read(folder / "carpark.log.1"), "Screen.safeArea.X->57.6\nError -> URLTime\n");
}

TEST_F(LogFileTest, ALinkInItsPlaceIsNotFollowed) {
  const auto elsewhere = folder / "elsewhere.txt";
  std::ofstream(elsewhere) << "keep\n";
  std::filesystem::create_symlink(elsewhere, log);
  app::LogFile file;
  // Open returns an empty string on success, so any text here is the refusal.
  EXPECT_NE(file.Open(folder), "");
  file.Write("Error -> URLTime");
  EXPECT_EQ(Read(elsewhere), "keep\n");
}

}  // namespace
