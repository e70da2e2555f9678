// A BackendHost the game could never reach stops the start with one line, instead of a login
// that fails with only "ServiceUnavailable" later.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/platform/files/TempFolder.h"

namespace {

std::string Output(const std::string& command, int& status) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string output;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  status = ::pclose(pipe);
  return output;
}

TEST(BackendHostSettingTest, AMalformedBackendHostStopsTheStartWithOneLine) {
  testing_files::TempFolder temp;
  std::ofstream(temp.Path() / "settings.json") << R"({"BackendHost": "http://127.0.0.1:"})";
  std::ofstream(temp.Path() / "script.txt") << "wait 2\nquit\n";
  int status = 0;
  const std::string output = Output(std::string(CARPARK_BINARY) + " --fast --script " +
                                        (temp.Path() / "script.txt").string() + " --data-dir " + temp.Path().string() +
                                        " 2>&1 >/dev/null",
                                    status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2) << output;
  EXPECT_EQ(output,
            "carpark: the setting BackendHost \"http://127.0.0.1:\" has an empty port (for example "
            "\"http://127.0.0.1:7430\")\n");
  // Nothing was begun in the folder.
  EXPECT_FALSE(std::filesystem::exists(temp.Path() / "prefs.sqlite"));
}

}  // namespace
