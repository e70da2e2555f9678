// `until` in a script: it waits for a text, and a text that never comes fails the script; so
// does a press of a button that is not there.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/platform/files/TempFolder.h"

namespace {

struct Outcome {
  int status = -1;
  std::string printed;
};

Outcome Play(const testing_files::TempFolder& folder, const std::string& lines) {
  const auto script = folder.Path() / "until.txt";
  const auto out = folder.Path() / "out.txt";
  std::ofstream(script) << lines;
  std::string command = CARPARK_BINARY;
  command.append(" --fast --script '").append(script.string()).append("' --data-dir '");
  command.append((folder.Path() / "data").string()).append("' >'").append(out.string()).append("' 2>/dev/null");
  Outcome run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream printed(out);
  run.printed.assign(std::istreambuf_iterator<char>(printed), std::istreambuf_iterator<char>());
  return run;
}

TEST(ScriptedUntilTest, WaitsForTheTextAndFailsTheScriptWhenItNeverComes) {
  testing_files::TempFolder folder;
  // The consent comes after the start-up; the limit is far above what it takes.
  const Outcome passed = Play(folder, "until 600 ACCEPT\npress ACCEPT\nquit\n");
  EXPECT_EQ(passed.status, 0) << passed.printed;

  const Outcome failed = Play(folder, "until 2 NOTHING SHOWS THIS\ncars\n");
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.printed.find("(\"NOTHING SHOWS THIS\" not shown in time)"), std::string::npos) << failed.printed;
  // The script ended there: the next command did not run.
  EXPECT_EQ(failed.printed.find("(no cars)"), std::string::npos);

  // A data folder whose consent is given already: the main menu has no such button.
  const Outcome lost = Play(folder, "wait 25\npress NoSuchButton\ncars\n");
  EXPECT_EQ(lost.status, 1);
  EXPECT_NE(lost.printed.find("(no button \"NoSuchButton\")"), std::string::npos) << lost.printed;
  EXPECT_EQ(lost.printed.find("(no cars)"), std::string::npos);
}

}  // namespace
