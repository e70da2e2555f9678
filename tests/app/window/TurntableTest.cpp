// The customization hub's car turns in the window by the game's clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/window/Turntable.h"
#include "app/window/WindowFrontEnd.h"
#include "platform/engine/Transform.h"
#include "tests/app/window/WindowRun.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/platform/render/HiddenWindow.h"

namespace {

// The view's heading about the vertical, in degrees.
float Heading(const render::View& view) {
  const engine::Vector3 ahead = view.rotation * engine::Vector3{0, 0, 1};
  return std::atan2(ahead.x, ahead.z) * 57.29578f;
}

float Turned(float from, float to) { return std::remainder(to - from, 360.0f); }

TEST(TurntableTest, TheHubCirclesTheCarByTheGameClock) {
  if (!window_run::HasDisplay()) GTEST_SKIP() << "no display (DISPLAY is not set)";
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  std::string error;
  render::test::SdlStartLeaks sdlStart;
  auto window = app::WindowFrontEnd::Open(game.world(), error, true);
  ASSERT_NE(window, nullptr) << error;
  // The window's own view, not an offscreen picture's.
  auto view = [&window] {
    window->Draw();
    for (const render::Scene3D& scene : window->LastFrame().scenes) {
      if (scene.target.empty()) return scene.view;
    }
    return render::View{};
  };
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "GarageButton"));
  game.RunFor(3);
  // The garage's own idle orbit turns the view by itself; the hub adds the turntable to it.
  const float before = Heading(view());
  game.RunFor(2);
  const float own = Turned(before, Heading(view()));

  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "CustomizeButton"));
  game.RunFor(2);
  const render::View first = view();
  // Drawn again without a game frame between: the same turn, whatever the wall clock did.
  EXPECT_NEAR(Turned(Heading(first), Heading(view())), 0, 1e-3f);
  game.RunFor(2);
  const render::View later = view();
  EXPECT_NEAR(std::abs(Turned(Heading(first), Heading(later)) - own), 2 * app::Turntable::kDegreesPerSecond, 1);
  // Circling the car at the game camera's height.
  const engine::Vector3 moved = later.position - first.position;
  EXPECT_GT(std::hypot(moved.x, moved.z), 0.1f);
  EXPECT_NEAR(later.position.y, first.position.y, 1e-3f);
}

}  // namespace
