// The window beside the terminal: what it hands on and draws, where it cannot open, and where its
// picture cannot be written.
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/window/WindowFrontEnd.h"
#include "tests/app/window/WindowRun.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/platform/render/HiddenWindow.h"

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

SDL_Event Event(Uint32 type) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  return e;
}

TEST(WindowFrontEndTest, DrawsWhatIsShownAndKeepsTheWindowsCloseForTheLoop) {
  if (!window_run::HasDisplay()) GTEST_SKIP() << "no display (DISPLAY is not set)";
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  std::string error;
  std::unique_ptr<app::WindowFrontEnd> window;
  {
    render::test::SdlStartLeaks sdlStart;
    window = app::WindowFrontEnd::Open(game.world(), error, true);
  }
  ASSERT_NE(window, nullptr) << error;
  window->HandleEvents();  // whatever came with the opening

  window->Draw();
  const render::Frame& frame = window->LastFrame();
  EXPECT_EQ(frame.width, app::WindowFrontEnd::kWidth);
  EXPECT_EQ(frame.height, app::WindowFrontEnd::kHeight);
  EXPECT_FALSE(frame.overlay.empty());  // the main menu
  EXPECT_FALSE(frame.scenes.empty());   // the garage behind it

  // A mouse that only moves is not the player acting; a key is.
  const Uint32 id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  SDL_Event move = Event(SDL_MOUSEMOTION);
  move.motion.windowID = id;
  move.motion.x = 5;
  SDL_PushEvent(&move);
  EXPECT_FALSE(window->HandleEvents());
  SDL_Event key = Event(SDL_KEYDOWN);
  key.key.windowID = id;
  key.key.keysym.sym = SDLK_p;
  SDL_PushEvent(&key);
  key.type = SDL_KEYUP;
  SDL_PushEvent(&key);
  EXPECT_TRUE(window->HandleEvents());
  EXPECT_FALSE(window->Closed());

  SDL_Event quit = Event(SDL_QUIT);
  SDL_PushEvent(&quit);
  window->HandleEvents();
  EXPECT_TRUE(window->Closed());
}

TEST(WindowFrontEndTest, WhereNoWindowOpensItSaysSoInOneLineAndPlaysInTheTerminal) {
  testing_files::TempFolder session;
  struct Case {
    const char* why;
    std::string environment;
    bool needsDisplay;
  };
  const Case cases[] = {
      {"no display", NoDisplay(session), false},
      // A driver that offers less than OpenGL 3.3 core.
      {"no OpenGL 3.3", "MESA_GL_VERSION_OVERRIDE=3.2 XDG_RUNTIME_DIR='" + session.Path().string() + "'", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.needsDisplay && !window_run::HasDisplay()) continue;
    const window_run::Run run = window_run::Play(kFirstStart, "--window", c.environment);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_THAT(run.errors, MatchesRegex("No window \\([^\n]+\\): playing in the terminal\n"));
    EXPECT_THAT(run.printed, HasSubstr(kPrivacyScreen));
  }

  // No window, no picture: said so, and the run does not pass for a success.
  testing_files::TempFolder folder;
  const auto shot = folder.Path() / "x.png";
  const window_run::Run asked = window_run::Play(kFirstStart, "--screenshot '" + shot.string() + "'", NoDisplay(session));
  EXPECT_EQ(asked.status, 1);
  EXPECT_THAT(asked.errors, HasSubstr("No window ("));
  EXPECT_THAT(asked.errors, HasSubstr("no screenshot in " + shot.string() + ": there is no window\n"));
  EXPECT_THAT(asked.printed, HasSubstr(kPrivacyScreen));
  EXPECT_FALSE(std::filesystem::exists(shot));
}

// A picture into a folder that is not there is said at the start, not after the whole game.
TEST(WindowFrontEndTest, APictureIntoAMissingFolderIsRefusedAtTheStart) {
  testing_files::TempFolder folder;
  const auto shot = folder.Path() / "missing" / "x.png";
  const window_run::Run run = window_run::Play(kFirstStart, "--window --screenshot '" + shot.string() + "'");
  EXPECT_EQ(run.status, 2) << run.errors;
  EXPECT_EQ(run.errors, "carpark: no screenshot in " + shot.string() + ": there is no folder " +
                            (folder.Path() / "missing").string() + "\n");
  EXPECT_EQ(run.printed, "");
  EXPECT_FALSE(std::filesystem::exists(shot));
}

}  // namespace
