// Lines written to standard input at once play as the same lines from a script: each command
// runs on the screen the one before it left, not on one still coming in.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/platform/files/TempFolder.h"

namespace {

// The consent, then through the garage's customization to the decal list, and the help after a
// wait on the list.
constexpr const char* kLines =
    "until 300 AcceptButton\npress AcceptButton\nuntil 300 GarageButton\npress GarageButton\n"
    "until 300 CustomizeButton\npress CustomizeButton\nuntil 300 WrapButton\npress WrapButton\n"
    "until 300 AcceptButton\npress AcceptButton\nuntil 300 DoneButton\npress DoneButton\n"
    "until 300 OpenDecalListButton\npress OpenDecalListButton\nuntil 300 Decal_Flags_21\nhelp\nquit\n";

struct Played {
  int status = -1;
  std::string printed;
};

// `asScript`: the file given with --script; else the same file as standard input, on the
// script's seed; `realTime`: at the clock's pace, as a player at the keyboard plays.
Played Play(bool asScript, bool realTime = false) {
  testing_files::TempFolder folder;
  const auto lines = folder.Path() / "lines.txt";
  const auto out = folder.Path() / "out.txt";
  std::string text = kLines;
  // In real time the list's wait is short: a press that missed shows nothing however long.
  if (realTime) text.replace(text.find("until 300 Decal_Flags_21"), 24, "until 120 Decal_Flags_21");
  std::ofstream(lines) << text;
  std::string command = CARPARK_BINARY;
  command.append(realTime ? " --terminal" : " --fast --terminal");
  command.append(" --data-dir '").append((folder.Path() / "data").string()).append("'");
  if (asScript) {
    command.append(" --script '").append(lines.string()).append("' </dev/null");
  } else {
    command.append(" --seed 1 <'").append(lines.string()).append("'");
  }
  command.append(" >'").append(out.string()).append("' 2>/dev/null");
  Played run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream printed(out);
  run.printed.assign(std::istreambuf_iterator<char>(printed), std::istreambuf_iterator<char>());
  return run;
}

TEST(KeyboardLinesTest, LinesWrittenAtOncePlayAsTheSameScript) {
  const Played script = Play(true);
  ASSERT_EQ(script.status, 0) << script.printed;
  ASSERT_NE(script.printed.find("(Decal_Flags_21)"), std::string::npos) << script.printed;
  const Played typed = Play(false);
  EXPECT_EQ(typed.status, 0);
  EXPECT_EQ(typed.printed, script.printed);
}

// At the keyboard the game does not wait for the next line: the lines already written must
// still each wait for the screen the one before it opened, or the decal list's press lands on a
// screen still coming in and the list never shows. (About half a minute of real time.)
TEST(KeyboardLinesTest, LinesWrittenAtOnceInRealTimeEachWaitForTheScreenBefore) {
  const Played typed = Play(false, true);
  EXPECT_EQ(typed.status, 0);
  EXPECT_NE(typed.printed.find("(Decal_Flags_21)"), std::string::npos) << typed.printed;
  EXPECT_EQ(typed.printed.find("not shown in time"), std::string::npos) << typed.printed;
  EXPECT_NE(typed.printed.find("list the commands"), std::string::npos) << typed.printed;
}

}  // namespace
