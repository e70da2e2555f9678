// A data folder on read-only media stops the start with one line, instead of a session that
// can never be saved. The media is a tmpfs mounted read-only in a mount namespace of the
// test's own, so nothing outside the test sees it.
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

TEST(ReadOnlyDataFolderTest, AStoreOnReadOnlyMediaStopsTheStartWithOneLine) {
  testing_files::TempFolder temp;
  const auto media = temp.Path() / "media";
  std::filesystem::create_directories(media);
  std::ofstream(temp.Path() / "script.txt") << "wait 2\nquit\n";
  const std::string game = std::string(CARPARK_BINARY) + " --fast --script " + (temp.Path() / "script.txt").string() +
                           " --data-dir " + media.string();
  int status = 0;
  if (Output("unshare -m true 2>/dev/null && echo yes", status) != "yes\n") GTEST_SKIP() << "no mount namespaces here";
  // A first game saves on the media while it is writable, then it is made read-only.
  const std::string script = "mount -t tmpfs -o size=16m tmpfs " + media.string() + " && " + game +
                             " >/dev/null 2>&1 && test -s " + (media / "prefs.sqlite").string() +
                             " && mount -o remount,ro " + media.string() + " && " + game + " 2>&1 >/dev/null";
  const std::string output = Output("unshare -m --propagation private sh -c '" + script + "'", status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << output;
  EXPECT_EQ(output, "carpark: cannot write in the data folder " + media.string() +
                        ": Read-only file system; the disk it is on is read-only: choose another folder with "
                        "--data-dir DIR\n");
}

}  // namespace
