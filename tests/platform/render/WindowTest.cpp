/*
 * Checks that a window opens or fails with a reason, and that SDL's raw events come out as the
 * program's own. The failure test changes the process's display variables and restores them
 * through a guard, so the tests after it still find the display they were started with. The other
 * tests need a real display. The event test pushes hand-made SDL events into the queue and
 * compares what one poll makes of them.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/platform/render/HiddenWindow.h"

namespace render {
namespace {

// Sets DISPLAY for one test and puts the old value back.
class DisplayVariable {
 public:
  explicit DisplayVariable(const char* value) {
    // Both values are copied into strings before anything is changed, since setenv and unsetenv
    // may invalidate what getenv returned.
    if (const char* old = std::getenv("DISPLAY")) old_ = old;
    if (const char* old = std::getenv("WAYLAND_DISPLAY")) wayland_ = old;
    ::unsetenv("WAYLAND_DISPLAY");
    value ? ::setenv("DISPLAY", value, 1) : ::unsetenv("DISPLAY");
  }
  ~DisplayVariable() {
    // An empty string stands for a variable that was not set, so it is removed rather than set to
    // nothing.
    old_.empty() ? ::unsetenv("DISPLAY") : ::setenv("DISPLAY", old_.c_str(), 1);
    if (!wayland_.empty()) ::setenv("WAYLAND_DISPLAY", wayland_.c_str(), 1);
  }
  DisplayVariable(const DisplayVariable&) = delete;
  DisplayVariable& operator=(const DisplayVariable&) = delete;

 private:
  std::string old_, wayland_;
};

TEST(Window, WithoutADisplayOpeningFailsWithAReason) {
  // None at all, and one nobody serves (SDL would otherwise settle for an invisible driver).
  for (const char* display : {static_cast<const char*>(nullptr), ":9731"}) {
    DisplayVariable variable(display);
    std::string error;
    std::unique_ptr<Window> window;
    {
      test::SdlStartLeaks ignored;
      window = Window::Open("test", 320, 240, error, true);
    }
    EXPECT_EQ(window, nullptr) << (display ? display : "unset");
    EXPECT_NE(error.find("display"), std::string::npos) << error;
  }
}

TEST(Window, OpensHiddenWithTheAskedSize) {
  CARPARK_NEEDS_DISPLAY();
  auto window = test::OpenHidden(320, 240);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->width(), 320);
  EXPECT_EQ(window->height(), 240);
  window->Present();
}

TEST(Window, TwoWindowsOneAfterAnother) {
  CARPARK_NEEDS_DISPLAY();
  { ASSERT_NE(test::OpenHidden(), nullptr); }
  // The first window was a temporary, gone at the end of its statement, so the two are not open
  // together.
  ASSERT_NE(test::OpenHidden(), nullptr);
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint32 windowId, bool repeat = false) {
  SDL_Event e;
  // Zeroes the whole union, so fields a test does not fill in hold no stray values.
  std::memset(&e, 0, sizeof e);
  e.type = type;
  e.key.windowID = windowId;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

TEST(Window, MapsMouseKeysTextAndOneCloseNotice) {
  CARPARK_NEEDS_DISPLAY();
  auto window = test::OpenHidden(320, 240);
  ASSERT_NE(window, nullptr);
  window->PollEvents();  // whatever the window manager said on opening
  // The id comes from the window whose GL context is current, so opening has to leave that context
  // current.
  const Uint32 id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());

  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = id;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 10;
  e.button.y = 20;
  SDL_PushEvent(&e);
  // The same event goes out again with a new type; button and position carry over.
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  std::memset(&e, 0, sizeof e);
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = id;
  e.wheel.y = -2;
  SDL_PushEvent(&e);
  e = KeyEvent(SDL_KEYDOWN, SDLK_LEFT, id);
  SDL_PushEvent(&e);
  e = KeyEvent(SDL_KEYDOWN, SDLK_w, id, true);
  SDL_PushEvent(&e);
  e = KeyEvent(SDL_KEYUP, SDLK_SPACE, id);
  SDL_PushEvent(&e);
  e = KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, id + 1000);  // another window's: not ours
  SDL_PushEvent(&e);
  std::memset(&e, 0, sizeof e);
  e.type = SDL_TEXTINPUT;
  e.text.windowID = id;
  std::strcpy(e.text.text, "\xc5\x9f");  // ş
  SDL_PushEvent(&e);
  std::memset(&e, 0, sizeof e);
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = id;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
  std::memset(&e, 0, sizeof e);
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);

  using K = WindowEvent::Kind;
  const auto events = window->PollEvents();
  // Ten events went in: the other window's key is dropped, and the window's close and SDL's quit
  // become one notice, which leaves eight.
  ASSERT_EQ(events.size(), 8u);
  EXPECT_EQ(events[0].kind, K::MouseDown);
  EXPECT_EQ(events[0].button, 3);
  EXPECT_FLOAT_EQ(events[0].x, 10);
  EXPECT_FLOAT_EQ(events[0].y, 20);
  EXPECT_EQ(events[1].kind, K::MouseUp);
  EXPECT_EQ(events[2].kind, K::MouseWheel);
  EXPECT_FLOAT_EQ(events[2].y, -2);
  EXPECT_EQ(events[3].kind, K::KeyDown);
  EXPECT_EQ(events[3].key, "Left");
  EXPECT_FALSE(events[3].repeat);
  EXPECT_EQ(events[4].key, "W");
  EXPECT_TRUE(events[4].repeat);
  EXPECT_EQ(events[5].kind, K::KeyUp);
  EXPECT_EQ(events[5].key, "Space");
  EXPECT_EQ(events[6].kind, K::TextInput);
  EXPECT_EQ(events[6].key, "\xc5\x9f");
  EXPECT_EQ(events[7].kind, K::Close);
}

}  // namespace
}  // namespace render
