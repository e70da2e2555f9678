#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/app/window/WindowRun.h"

namespace {

// Without an audio device the window still opens and the game goes on silent, saying so once:
// no sound driver at all, or ALSA without the device (whose own error lines are not printed).
TEST(WindowSoundRunTest, NoAudioDeviceGivesOneLineAndTheGameGoesOn) {
  if (!window_run::HasDisplay()) GTEST_SKIP() << "no display (DISPLAY is not set)";
  for (const char* environment :
       {"LC_ALL=C SDL_AUDIODRIVER=no-such-driver", "LC_ALL=C SDL_AUDIODRIVER=alsa AUDIODEV=no-such-pcm"}) {
    SCOPED_TRACE(environment);
    const auto shot = window_run::Screenshot("silent.png");
    const window_run::Run run =
        window_run::Play("wait 1\n", "--window --screenshot '" + shot.string() + "'", environment);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_THAT(run.errors, ::testing::MatchesRegex("No sound \\([^\n]+\\): playing silent\n"));
    EXPECT_TRUE(std::filesystem::exists(shot));
  }
}

}  // namespace
