#pragma once
// Window tests need a display; without one (the sanitizer run) they skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/Window.h"

namespace render::test {

inline bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

#define CARPARK_NEEDS_DISPLAY() \
  if (!::render::test::HasDisplay()) GTEST_SKIP() << "no display"

inline std::unique_ptr<Window> OpenHidden(int width = 320, int height = 240) {
  std::string error;
  auto window = Window::Open("test", width, height, error, true);
  EXPECT_NE(window, nullptr) << error;
  return window;
}

}  // namespace render::test
