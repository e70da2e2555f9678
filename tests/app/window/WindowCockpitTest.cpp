// The driving camera's cockpit view, read from the picture a scripted run leaves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/window/WindowFrontEnd.h"
#include "tests/app/window/WindowRun.h"

namespace {

using ::testing::HasSubstr;

constexpr int kWidth = app::WindowFrontEnd::kWidth;
constexpr int kHeight = app::WindowFrontEnd::kHeight;

// Each channel as a share of the brightest one: a colour whatever the light on it.
engine::Color Tint(const engine::Color& c) {
  const float top = std::max({c.r, c.g, c.b, 1e-3f});
  return {c.r / top, c.g / top, c.b / top, 1};
}

float Brightness(const engine::Color& c) { return std::max({c.r, c.g, c.b}); }

// The first career level's car, its engine started, the camera button pressed past the three
// chase presets: from the driver's seat the road and the sky ahead fill the windscreen, and the
// car's own dash and steering wheel sit low in the picture.
TEST(WindowCockpitTest, TheCockpitViewLooksOutOverTheDashAtTheRoadAhead) {
  if (!window_run::HasDisplay()) GTEST_SKIP() << "no display (DISPLAY is not set)";
  const auto shot = window_run::Screenshot("cockpit.png");
  const window_run::Run run = window_run::Play(
      "wait 25\npress ACCEPT\nwait 2\npress CareerButton\nwait 2\npress ModeCareer\nwait 2\npress PlayButton\n"
      "wait 15\npress SafetyBeltButton\npress StartEngineButton\nset GearScrollbar 0\nhold GasGradualButton 0.1\n"
      "set GearScrollbar 0.41\nwait 1\n"
      "press CameraButton\nwait 1\npress CameraButton\nwait 1\npress CameraButton\nwait 2\nquit\n",
      "--window --screenshot '" + shot.string() + "'", "LC_ALL=C");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_THAT(run.printed, HasSubstr("== Screen: GamePlay(Clone) =="));
  const window_run::Picture picture = window_run::ReadPng(shot);
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);

  // Above the horizon in the middle, between the interface's buttons: the open sky, in the
  // window's sky blue, not the car's roof, paint or cabin.
  const engine::Color skyBlue = Tint({0.55f, 0.7f, 0.85f, 1});
  const engine::Rect ahead{kWidth * 0.35f, kHeight * 0.18f, kWidth * 0.3f, kHeight * 0.22f};
  auto open = [&](const engine::Color& c) { return window_run::ColourDistance(Tint(c), skyBlue) < 0.06f; };
  EXPECT_GT(window_run::ShareWhere(picture, ahead, open), 0.9f);
  float sky = 0;
  for (int x = kWidth * 2 / 5; x < kWidth * 3 / 5; ++x) sky = std::max(sky, Brightness(picture.At(x, kHeight / 4)));

  // Just below the horizon, the road ahead: grey.
  const engine::Rect road{kWidth * 0.4f, kHeight * 0.58f, kWidth * 0.2f, kHeight * 0.06f};
  EXPECT_GT(window_run::ShareWhere(picture, road, window_run::Grey), 0.8f);

  // At the bottom, between the steering arrows and the speed's card: the dark, neutral dash.
  const engine::Rect dash{kWidth * 0.22f, kHeight * 0.94f, kWidth * 0.16f, kHeight * 0.06f};
  auto cabin = [&](const engine::Color& c) { return window_run::Grey(c) && Brightness(c) < sky * 0.3f; };
  EXPECT_GT(window_run::ShareWhere(picture, dash, cabin), 0.8f);
}

}  // namespace
