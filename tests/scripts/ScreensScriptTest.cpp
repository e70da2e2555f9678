// scripts/screens refuses a size it cannot take before it sets anything up or builds, so a
// typo never ends in "PASSED" with no picture written.
#include <gtest/gtest.h>
#include <string>

#include "tests/scripts/ScriptRun.h"

namespace {

using testing_scripts::Ran;

// A build would take minutes: a refusal comes back at once, so a short limit tells them apart.
Ran Screens(const std::string& arguments) {
  return testing_scripts::RunFromSource("timeout 60 bash scripts/screens " + arguments);
}

TEST(ScreensScriptTest, ASizeThatDoesNotReadOrAMissingValueIsRefusedInOneLineBeforeAnyBuild) {
  struct Case {
    std::string arguments, said;
  };
  const std::string write = ": write WIDTHxHEIGHT in pixels, such as --sizes 1920x1080,1280x720\n";
  for (const Case& c : {
           Case{"--sizes 12x", "scripts/screens: \"12x\" is not a size" + write},
           Case{"--sizes 1280x720,x600", "scripts/screens: \"x600\" is not a size" + write},
           Case{"--sizes 1280X720", "scripts/screens: \"1280X720\" is not a size" + write},
           Case{"--sizes", "scripts/screens: --sizes needs a value\n"},
           Case{"--size 1280x720", "scripts/screens: unknown option --size (--out DIR, --sizes WxH,..., --docs)\n"},
       }) {
    SCOPED_TRACE(c.arguments);
    const Ran ran = Screens(c.arguments);
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.output, c.said);
  }
}

}  // namespace
