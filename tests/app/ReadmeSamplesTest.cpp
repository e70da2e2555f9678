// The README's sample output, compared with what the game prints for the README's own scripts:
// a reading, a button's number or a line that changes makes the sample stale, and this fails.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/ReadmeScript.h"

namespace {

TEST(ReadmeSamplesTest, EverySampleIsWhatTheGamePrints) {
  struct Case {
    std::string script;  // the README's script file, or a script of its own
    std::string sample;  // the anchor of the sample's block
  };
  // The settings' sample: the first start's script, then the presses the sample's text names.
  const std::string settings =
      "wait 25\npress AcceptButton\nwait 1\npress SettingsButton\npress MusicButton\npress CareerButton\nquit\n";
  for (const Case& c : {
           Case{"first-start.txt", "$ bash scripts/run --fast --script first-start.txt"},
           Case{settings, "The settings over the main menu, after `press SettingsButton`"},
           Case{"first-drive.txt", "$ bash scripts/run --fast --script first-drive.txt"},
           Case{"photo-mode.txt", "$ bash scripts/run --fast --script photo-mode.txt"},
           Case{"first-mission.txt", "$ bash scripts/run --fast --script first-mission.txt"},
       }) {
    SCOPED_TRACE(c.sample);
    const auto script = c.script.ends_with(".txt") ? readme::Script(c.script) : std::optional<std::string>(c.script);
    ASSERT_TRUE(script) << c.script;
    const std::string sample = readme::Sample(c.sample);
    ASSERT_FALSE(sample.empty());
    const readme::Run run = readme::Play(*script);
    EXPECT_EQ(readme::FirstUnprinted(sample, run.printed), "") << "the game printed:\n" << run.printed;
  }
}

}  // namespace
