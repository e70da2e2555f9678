// A second game on a data folder in use says so in one line and ends; the first is unharmed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/files/DataFolderLock.h"
#include "tests/platform/files/TempFolder.h"

namespace {

// The test process itself stands in for the first game: it holds the folder's lock while a shell
// runs the real binary on the same folder, then checks the exit status, the error text and the
// stored file.
TEST(SecondGameTest, ExitsWithItsMessageAndLeavesTheFolderAlone) {
  testing_files::TempFolder temp;
  const auto data = temp.Path() / "data";
  files::DataFolderLock::Refusal refusal{};
  std::string error;
  // Nothing above creates `data`, and an ofstream makes no folders, so the write below relies on
  // this call having left the folder in place.
  const auto first = files::DataFolderLock::Acquire(data, refusal, error);
  ASSERT_TRUE(first) << error;
  std::ofstream(data / "prefs.sqlite") << "the first game's store";
  std::ofstream(temp.Path() / "script.txt") << "wait 30\nquit\n";

  // The order matters: stderr joins the pipe first, then stdout alone is dropped; swapped, both
  // would be lost.
  const std::string command = std::string(CARPARK_BINARY) + " --fast --script " + (temp.Path() / "script.txt").string() +
                              " --data-dir " + data.string() + " 2>&1 >/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  const int status = ::pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  // Whole-text equality, so one extra line on stderr fails too.
  EXPECT_EQ(output, "carpark: the data folder " + data.string() + " is in use by another game\n");
  std::ifstream in(data / "prefs.sqlite");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the first game's store");
}

}  // namespace
