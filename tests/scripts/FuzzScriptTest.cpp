// scripts/fuzz refuses what it cannot run before it sets anything up or builds: a target that
// does not exist, a number that is not one; and --help names every target.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/scripts/ScriptRun.h"

namespace {

using testing_scripts::Ran;

// The environment text goes straight before bash on the shell line, so "FUZZ_JOBS=all" becomes an
// assignment for that one command and does not leak into the test's own environment.
Ran Fuzz(const std::string& arguments, const std::string& environment = "") {
  return testing_scripts::RunFromSource(environment + " bash scripts/fuzz " + arguments);
}

TEST(FuzzScriptTest, AWrongTargetOrANumberThatIsNotOneIsRefusedInOneLineBeforeAnyBuild) {
  // The log's modification time stands in for "a build ran". A missing log counts as the default
  // time, so a log that appears during the runs is noticed as well as one that is rewritten.
  const auto log = std::filesystem::path(CARPARK_SOURCE_DIR) / "build" / "fuzz-build.log";
  std::error_code ec;
  const auto logged = std::filesystem::exists(log, ec) ? std::filesystem::last_write_time(log, ec)
                                                       : std::filesystem::file_time_type{};
  struct Case {
    std::string arguments, environment, said;
  };
  const std::string help = " (bash scripts/fuzz --help lists the options and the targets)\n";
  for (const Case& c : {
           Case{"Settings RoomSever", "", "scripts/fuzz: no fuzz target \"RoomSever\"; the targets are: "},
           Case{"--seconds abc", "", "scripts/fuzz: --seconds needs a whole number above 0, not \"abc\"" + help},
           Case{"--seconds -5", "", "scripts/fuzz: --seconds needs a whole number above 0, not \"-5\"" + help},
           Case{"--runs 1e6 Settings", "", "scripts/fuzz: --runs needs a whole number above 0, not \"1e6\"" + help},
           Case{"Settings --runs", "", "scripts/fuzz: --runs needs a number" + help},
           Case{"--second 5", "", "scripts/fuzz: unknown option --second" + help},
           Case{"--seconds 20", "FUZZ_JOBS=all",
                "scripts/fuzz: FUZZ_JOBS must be a number of targets run at once, such as FUZZ_JOBS=4 (not \"all\")" +
                    help},
       }) {
    SCOPED_TRACE(c.arguments);
    const Ran ran = Fuzz(c.arguments, c.environment);
    EXPECT_EQ(ran.status, 2);
    // rfind with position 0 matches only at the very start, which makes it a prefix test. The
    // first case needs that, since the list of targets follows the expected text; the newline
    // count below then holds the whole answer to one line.
    EXPECT_EQ(ran.output.rfind(c.said, 0), 0u) << ran.output;
    EXPECT_EQ(std::count(ran.output.begin(), ran.output.end(), '\n'), 1) << ran.output;
  }
  // Nothing was set up or built.
  const auto after = std::filesystem::exists(log, ec) ? std::filesystem::last_write_time(log, ec)
                                                      : std::filesystem::file_time_type{};
  EXPECT_EQ(after, logged);
}

TEST(FuzzScriptTest, HelpNamesEveryTarget) {
  const Ran ran = Fuzz("--help");
  EXPECT_EQ(ran.status, 0);
  // Each name is searched with a space before it, so it must begin a word in the help: a name
  // found only as the tail of a longer word does not count.
  for (const char* target : {"CarCollection", "Settings", "DecalJpeg", "RoomServer", "SealedRoom", "BackendRequest",
                             "BackendReply", "TerminalCommand", "CityLayout"}) {
    // Appended, not " " + target: g++ 12 at -O3 warns falsely about the overlap of that operator+.
    std::string word = " ";
    word += target;
    EXPECT_NE(ran.output.find(word), std::string::npos) << target << "\n" << ran.output;
  }
}

}  // namespace
