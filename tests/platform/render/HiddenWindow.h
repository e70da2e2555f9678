#pragma once
// Window tests need a display; without one (the sanitizer run) they skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/Window.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace render::test {

// SDL's video start opens a D-Bus connection that libdbus never frees; the leak check must not
// count it against the test.
struct SdlStartLeaks {
  SdlStartLeaks() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
  }
  ~SdlStartLeaks() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }
  SdlStartLeaks(const SdlStartLeaks&) = delete;
  SdlStartLeaks& operator=(const SdlStartLeaks&) = delete;
};

inline bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

#define CARPARK_NEEDS_DISPLAY() \
  if (!::render::test::HasDisplay()) GTEST_SKIP() << "no display"

inline std::unique_ptr<Window> OpenHidden(int width = 320, int height = 240) {
  std::string error;
  SdlStartLeaks ignored;
  auto window = Window::Open("test", width, height, error, true);
  EXPECT_NE(window, nullptr) << error;
  return window;
}

}  // namespace render::test
