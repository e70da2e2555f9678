// The window beside the terminal: where it cannot open, and where its picture cannot be written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/window/WindowRun.h"

namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

constexpr const char* kFirstStart = "wait 25\nscreen\nquit\n";
constexpr const char* kPrivacyScreen = "== Screen: PrivacyPolicy(Clone) ==";
// A display that is not there, whatever the test runs under, in a session that has its runtime
// folder (else the system's Wayland library says so on its own line).
std::string NoDisplay(const testing_files::TempFolder& session) {
  return "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:99999 XDG_RUNTIME_DIR='" + session.Path().string() + "'";
}

TEST(WindowFrontEndTest, WithoutADisplayItSaysSoInOneLineAndPlaysInTheTerminal) {
  testing_files::TempFolder session;
  const std::string noDisplay = NoDisplay(session);
  const window_run::Run run = window_run::Play(kFirstStart, "--window", noDisplay);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_THAT(run.errors, MatchesRegex("No window \\([^\n]+\\): playing in the terminal\n"));
  EXPECT_THAT(run.printed, HasSubstr(kPrivacyScreen));

  // No window, no picture: said so, and the run does not pass for a success.
  testing_files::TempFolder folder;
  const auto shot = folder.Path() / "x.png";
  const window_run::Run asked = window_run::Play(kFirstStart, "--screenshot '" + shot.string() + "'", noDisplay);
  EXPECT_EQ(asked.status, 1);
  EXPECT_THAT(asked.errors, HasSubstr("No window ("));
  EXPECT_THAT(asked.errors, HasSubstr("no screenshot in " + shot.string() + ": there is no window\n"));
  EXPECT_THAT(asked.printed, HasSubstr(kPrivacyScreen));
  EXPECT_FALSE(std::filesystem::exists(shot));
}

TEST(WindowFrontEndTest, APictureThatCannotBeWrittenFailsTheRun) {
  if (!window_run::HasDisplay()) GTEST_SKIP() << "no display (DISPLAY is not set)";
  testing_files::TempFolder folder;
  const auto shot = folder.Path() / "missing" / "x.png";
  const window_run::Run run = window_run::Play(kFirstStart, "--window --screenshot '" + shot.string() + "'");
  EXPECT_EQ(run.status, 1) << run.errors;
  EXPECT_THAT(run.errors, HasSubstr("no screenshot in " + shot.string() + ": "));
  EXPECT_THAT(run.errors, Not(HasSubstr("No window")));
  // The game itself played on as in the terminal.
  EXPECT_THAT(run.printed, HasSubstr(kPrivacyScreen));
  EXPECT_FALSE(std::filesystem::exists(shot));
}

}  // namespace
