/*
 * Checks how text from outside becomes settings and actions: one typed line into a command, the
 * program's arguments into options and a seed, and a script file into lines. Bad input comes back
 * as a value and not as an exception: a command of kind Invalid with an error, options with a
 * non-empty error, or a non-empty message from ReadScript. Most checks are tables of inputs, so a
 * new rule usually needs just a new row. The last test ties the help text to the parser's own list
 * of command names.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Command.h"
#include "app/Options.h"

using app::CommandKind;

TEST(CommandTest, ParsesEachCommand) {
  struct Case {
    const char* line;
    CommandKind kind;
    const char* target;
    const char* text;
    double number;  // wait: the seconds; slide: the value
  };
  // Press takes the whole rest of the line as its target, so "Play Now" stays together, while
  // type, slide and pick end the target at the first space and hand on what follows. Outer spaces
  // are dropped: "type RoomName My room " gives the text "My room". Numbers must be finite, so
  // 1e999, too large for a double, is refused like inf and nan. A wait of 3600 seconds passes and
  // a hold of 4000 does not. Tilt checks its range here, unlike set.
  const Case cases[] = {
      {"press 3", CommandKind::Press, "3", "", 0},
      {"press Play Now", CommandKind::Press, "Play Now", "", 0},
      {"  press   PlayButton  ", CommandKind::Press, "PlayButton", "", 0},
      {"type RoomName My room ", CommandKind::Type, "RoomName", "My room", 0},
      {"wait 8.5", CommandKind::Wait, "", "", 8.5},
      {"wait -1", CommandKind::Invalid, "", "", 0},
      {"wait soon", CommandKind::Invalid, "", "", 0},
      {"wait", CommandKind::Invalid, "", "", 0},
      {"wait 3600", CommandKind::Wait, "", "", 3600},
      {"wait 1e300", CommandKind::Invalid, "", "", 0},
      {"wait inf", CommandKind::Invalid, "", "", 0},
      {"wait nan", CommandKind::Invalid, "", "", 0},
      {"slide CamberFrontSlider -2.5", CommandKind::Slide, "CamberFrontSlider", "", -2.5},
      {"slide CamberFrontSlider", CommandKind::Invalid, "", "", 0},
      {"slide CamberFrontSlider 1e999", CommandKind::Invalid, "", "", 0},
      {"pick MapDropdown CITY NIGHT", CommandKind::Pick, "MapDropdown", "CITY NIGHT", 0},
      {"pick MapDropdown", CommandKind::Invalid, "", "", 0},
      {"type", CommandKind::Type, "", "", 0},  // lists the fields
      {"press", CommandKind::Invalid, "", "", 0},
      {"screen", CommandKind::Screen, "", "", 0},
      {"quit", CommandKind::Quit, "", "", 0},
      {"# a comment", CommandKind::Empty, "", "", 0},
      {"", CommandKind::Empty, "", "", 0},
      {"dance", CommandKind::Invalid, "", "", 0},
      {"hold GasPedal 2.5", CommandKind::Hold, "GasPedal", "", 2.5},
      {"hold GasPedal", CommandKind::Invalid, "", "", 0},
      {"hold GasPedal -1", CommandKind::Invalid, "", "", 0},
      {"hold GasPedal 4000", CommandKind::Invalid, "", "", 0},
      {"set Steer -0.5", CommandKind::Set, "Steer", "", -0.5},
      {"set Steer 7", CommandKind::Set, "Steer", "", 7},  // the control checks its own range
      {"set Steer nan", CommandKind::Invalid, "", "", 0},
      {"set Steer inf", CommandKind::Invalid, "", "", 0},
      {"set Steer", CommandKind::Invalid, "", "", 0},
      {"set", CommandKind::Invalid, "", "", 0},
      {"release Steer", CommandKind::Release, "Steer", "", 0},
      {"release", CommandKind::Invalid, "", "", 0},
      {"tilt -0.25", CommandKind::Tilt, "", "", -0.25},
      {"tilt 1.5", CommandKind::Invalid, "", "", 0},
      {"tilt left", CommandKind::Invalid, "", "", 0},
      {"until 600 IN ROOM", CommandKind::Until, "", "IN ROOM", 600},
      {"until 600", CommandKind::Invalid, "", "", 0},
      {"until soon IN ROOM", CommandKind::Invalid, "", "", 0},
      {"until inf IN ROOM", CommandKind::Invalid, "", "", 0},
      {"until -1 IN ROOM", CommandKind::Invalid, "", "", 0},
      {"until", CommandKind::Invalid, "", "", 0},
      {"cars", CommandKind::Cars, "", "", 0},
      {"help", CommandKind::Help, "", "", 0},
  };
  for (const auto& c : cases) {
    const auto cmd = app::ParseCommand(c.line);
    EXPECT_EQ(cmd.kind, c.kind) << c.line;
    // A column is compared only for the kinds listed in these conditions, so a new command kind
    // with a target, text or number must be added here too, or its row checks nothing but the
    // kind.
    if (cmd.kind == CommandKind::Press || cmd.kind == CommandKind::Type || cmd.kind == CommandKind::Slide || cmd.kind == CommandKind::Pick ||
        cmd.kind == CommandKind::Hold || cmd.kind == CommandKind::Set || cmd.kind == CommandKind::Release) {
      EXPECT_EQ(cmd.target, c.target) << c.line;
    }
    if (cmd.kind == CommandKind::Type || cmd.kind == CommandKind::Until || cmd.kind == CommandKind::Pick) {
      EXPECT_EQ(cmd.text, c.text) << c.line;
    }
    if (cmd.kind == CommandKind::Wait || cmd.kind == CommandKind::Hold || cmd.kind == CommandKind::Until) {
      EXPECT_DOUBLE_EQ(cmd.seconds, c.number) << c.line;
    }
    // The table's one number column stands for two fields of the command: seconds for wait, hold
    // and until, and value for slide, set and tilt. "hold GasPedal 2.5" is thus compared with
    // seconds, "set Steer -0.5" with value.
    if (cmd.kind == CommandKind::Slide || cmd.kind == CommandKind::Set || cmd.kind == CommandKind::Tilt) {
      EXPECT_DOUBLE_EQ(cmd.value, c.number) << c.line;
    }
    if (cmd.kind == CommandKind::Invalid) {
      EXPECT_FALSE(cmd.error.empty()) << c.line;
    }
  }
}

TEST(OptionsTest, ReadsTheFlags) {
  auto o = app::ParseOptions({"--script", "s.txt", "--fast", "--data-dir", "/d"});
  EXPECT_TRUE(o.error.empty());
  EXPECT_EQ(o.scriptFile, "s.txt");
  EXPECT_EQ(o.dataDir, "/d");
  EXPECT_TRUE(o.fast);
  EXPECT_FALSE(o.verbose);
  EXPECT_TRUE(app::ParseOptions({"--verbose"}).verbose);
  // An empty value counts as an error just like a missing one, so an empty shell variable after
  // --data-dir is reported and not taken as a folder.
  for (const auto& bad : std::vector<std::vector<std::string>>{
           {"--script"}, {"--bogus"}, {"--data-dir", ""}, {"--script", ""}}) {
    EXPECT_FALSE(app::ParseOptions(bad).error.empty()) << bad.front();
  }
  // A value left out before the next option is said so.
  EXPECT_EQ(app::ParseOptions({"--script", "--data-dir", "/d"}).error, "--script needs a value before --data-dir");
}

TEST(OptionsTest, TheSeedIsGivenOrFixedForAScript) {
  // 4294967295 is the largest 32-bit unsigned value; the 4294967296 below is one more and must be
  // refused, not wrapped round to 0.
  EXPECT_EQ(app::WorldSeed(app::ParseOptions({"--seed", "4294967295"})), 4294967295u);
  // A given 0 is a real seed and wins over the script's fixed one, so 0 cannot serve as the sign
  // that no seed was given.
  EXPECT_EQ(app::WorldSeed(app::ParseOptions({"--script", "s.txt", "--seed", "0"})), 0u);
  EXPECT_EQ(app::WorldSeed(app::ParseOptions({"--script", "s.txt"})), app::kScriptSeed);
  // Plain decimal digits alone are accepted: a sign, a leading space, trailing letters and a
  // hexadecimal prefix each make the whole value an error, where a lenient conversion would read
  // "12x" as 12.
  for (const char* bad : {"", "-1", "4294967296", "12x", " 3", "0x10"}) {
    EXPECT_FALSE(app::ParseOptions({"--seed", bad}).error.empty()) << bad;
  }
  EXPECT_FALSE(app::ParseOptions({"--seed"}).error.empty());
}

TEST(OptionsTest, TheWindowIsAskedForOrRefused) {
  EXPECT_TRUE(app::ParseOptions({"--window"}).window);
  const auto shot = app::ParseOptions({"--screenshot", "x.png", "--fast"});
  EXPECT_TRUE(shot.error.empty());
  EXPECT_EQ(shot.screenshotFile, "x.png");
  EXPECT_TRUE(shot.window);  // a picture needs the window
  const auto terminal = app::ParseOptions({"--terminal"});
  EXPECT_TRUE(terminal.terminal);
  EXPECT_FALSE(terminal.window);
  // The second row conflicts though --window is not written: --screenshot asks for the window by
  // itself, and --terminal rules it out.
  for (const auto& bad : std::vector<std::vector<std::string>>{
           {"--terminal", "--window"}, {"--screenshot", "x.png", "--terminal"}, {"--screenshot"}, {"--screenshot", ""}}) {
    EXPECT_FALSE(app::ParseOptions(bad).error.empty()) << bad.front() << " " << bad.back();
  }
}

TEST(OptionsTest, AScriptMustBeAReadableFile) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("carpark-script-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::vector<std::string> lines;
  // A folder needs its own case, since on Linux opening one for reading can succeed and the
  // failure shows only when it is read.
  EXPECT_NE(app::ReadScript(folder.string(), lines), "");
  EXPECT_NE(app::ReadScript((folder / "missing.txt").string(), lines), "");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before ReadScript opens it.
  std::ofstream(folder / "play.txt") << "wait 1\npress ACCEPT\n";
  EXPECT_EQ(app::ReadScript((folder / "play.txt").string(), lines), "");
  // The same vector went through the two failed reads, so this also shows that they left nothing
  // in the result. The final line break adds no empty third line.
  EXPECT_EQ(lines, (std::vector<std::string>{"wait 1", "press ACCEPT"}));
  std::filesystem::remove_all(folder);
}

namespace {

// A newcomer learns the commands from --help: each one is there with its words, and it parses.
TEST(OptionsTest, HelpListsEveryCommand) {
  const std::string usage = app::Usage();
  for (std::string_view name : app::CommandNames()) {
    SCOPED_TRACE(std::string(name));
    // The line break and two spaces before the name and the space after it demand an entry of its
    // own, so a name that merely occurs inside a sentence or a longer word does not count.
    EXPECT_NE(usage.find("\n  " + std::string(name) + " "), std::string::npos) << usage;
    // A bare name may still be refused for lacking its arguments, as "wait" is; what must not
    // happen is an error beginning with "unknown command", which would mean that the list and the
    // parser disagree.
    EXPECT_NE(app::ParseCommand(name).error.rfind("unknown command", 0), 0u);
  }
}

}  // namespace
