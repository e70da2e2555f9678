/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns SDL's event queue into the
 * program's own window events. Opening runs in a fixed order: video subsystem, GL attributes,
 * window, context, then a check of the version received. A failure at one of these steps returns
 * null with a message, and what was acquired so far is released by the state's destructors.
 * Positions and sizes in events are in drawable pixels, the unit that width() and height() report.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace render {

namespace {

// A variable set to an empty string counts as not set.
bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// SDL counts video initialisations, so every window holds one of its own.
class SdlVideo {
 public:
  // Ends either with `ok_` true and one video initialisation held, or with `ok_` false, a message
  // in `error_` and nothing left to release.
  SdlVideo() {
    const bool chosen = Set("SDL_VIDEODRIVER");
    if (!chosen && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
      error_ = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
      return;
    }
    // Only the display that is named: probing the other one prints its own complaints.
    if (!chosen && Set("DISPLAY") != Set("WAYLAND_DISPLAY")) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, Set("DISPLAY") ? "x11" : "wayland");
    } else {
      // Reached when a driver was chosen or both displays are named. The hint is global to the
      // process, so one left by an earlier window must be cleared before SDL picks a driver.
      SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = "no display for a window: cannot reach ";
      // With only SDL_VIDEODRIVER set there is no display name to show, hence the plain "it".
      error_.append(Set("DISPLAY") ? std::getenv("DISPLAY") : Set("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "it");
      error_.append(" (").append(SDL_GetError()).append(")");
      return;
    }
    ok_ = true;
    // Without a reachable display SDL falls back to drivers that show nothing; unless asked
    // for, that is no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!chosen && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
      // One of the two variables is set here: with no chosen driver and neither display the
      // constructor has already returned, so getenv cannot give null to the string.
      error_ = "no display for a window: cannot reach " +
               std::string(Set("DISPLAY") ? std::getenv("DISPLAY") : std::getenv("WAYLAND_DISPLAY"));
      // Gives back the initialisation at once; `ok_` must then be false, or the destructor would
      // quit the subsystem a second time.
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      ok_ = false;
    }
  }
  ~SdlVideo() {
    if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  bool ok_ = false;
  std::string error_;
};

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct ContextDeleter {
  void operator()(void* context) const { SDL_GL_DeleteContext(context); }
};

// Call it straight after the failing SDL call, since a later one may replace SDL's message.
std::string SdlError(const char* what) {
  std::string text = what;
  const char* reason = SDL_GetError();
  if (reason && *reason) text.append(": ").append(reason);
  return text;
}

}  // namespace

// Destroyed in reverse: the context, the window, then the video subsystem.
struct WindowState {
  SdlVideo video;
  std::unique_ptr<SDL_Window, WindowDeleter> window;
  std::unique_ptr<void, ContextDeleter> context;
  // SDL's event queue is shared by the process; PollEvents compares this id to pick out this
  // window's events.
  Uint32 id = 0;
};

Window::Window() : state_(std::make_unique<WindowState>()) {}
Window::~Window() = default;

// On failure returns null and fills `error`; on success `error` is left untouched.
std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, std::string& error, bool hidden) {
  std::unique_ptr<Window> self(new Window());
  WindowState& s = *self->state_;
  if (!s.video.ok()) {
    error = s.video.error();
    return nullptr;
  }
  // These must be set before the window is created, because its pixel format and the later context
  // are chosen from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // Width and height fall back separately: 0 x 500 opens as 1280 x 500.
  width = width > 0 ? width : 1280;
  height = height > 0 ? height : 720;
  s.window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags));
  if (!s.window) {
    error = SdlError("cannot open a window");
    return nullptr;
  }
  s.context.reset(SDL_GL_CreateContext(s.window.get()));
  if (!s.context) {
    error = SdlError("no OpenGL 3.3 core context");
    return nullptr;
  }
  // The request is not proof of what the driver gave, so the actual context is read back. 3.3
  // becomes 33 and passes, 4.1 becomes 41 and passes, 3.2 becomes 32 and is refused, as is a
  // profile other than core.
  int major = 0, minor = 0, profile = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
  if (major * 10 + minor < 33 || profile != SDL_GL_CONTEXT_PROFILE_CORE) {
    error = "no OpenGL 3.3 core context (got " + std::to_string(major) + "." + std::to_string(minor) + ")";
    return nullptr;
  }
  // The game paces itself; a swap must not wait for the display.
  SDL_GL_SetSwapInterval(0);
  s.id = SDL_GetWindowID(s.window.get());
  return self;
}

// Drawable pixels, not window points; on a high-DPI screen this can exceed the width passed to
// Open.
int Window::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(state_->window.get(), &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(state_->window.get(), &w, &h);
  return h;
}

// Drains the queue without waiting and returns the events in the order they arrived; the list is
// empty when nothing happened.
std::vector<WindowEvent> Window::PollEvents() {
  std::vector<WindowEvent> events;
  // Mouse positions come in window points; drawing is in drawable pixels (they differ on high-DPI screens).
  int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
  SDL_GetWindowSize(state_->window.get(), &pointsW, &pointsH);
  SDL_GL_GetDrawableSize(state_->window.get(), &pixelsW, &pixelsH);
  // With 800 points shown on 1600 pixels the scale is 2, so a click at x = 100 is reported at 200.
  // A zero size gives a scale of 1 instead of a division by zero.
  const float sx = pointsW > 0 ? static_cast<float>(pixelsW) / static_cast<float>(pointsW) : 1.0f;
  const float sy = pointsH > 0 ? static_cast<float>(pixelsH) / static_cast<float>(pointsH) : 1.0f;
  bool closed = false;
  // The returned reference is valid only until the next push, which may move the vector's storage;
  // fill in the event before adding another.
  auto push = [&events](WindowEvent::Kind kind) -> WindowEvent& {
    events.push_back(WindowEvent{});
    events.back().kind = kind;
    return events.back();
  };
  auto close = [&] {
    if (closed) return;  // closing the last window also sends a quit: one notice is enough
    closed = true;
    push(WindowEvent::Kind::Close);
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.windowID != state_->id) break;
        WindowEvent& w = push(e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Kind::MouseDown : WindowEvent::Kind::MouseUp);
        w.x = static_cast<float>(e.button.x) * sx;
        w.y = static_cast<float>(e.button.y) * sy;
        w.button = e.button.button;
        break;
      }
      case SDL_MOUSEMOTION: {
        if (e.motion.windowID != state_->id) break;
        WindowEvent& w = push(WindowEvent::Kind::MouseMove);
        w.x = static_cast<float>(e.motion.x) * sx;
        w.y = static_cast<float>(e.motion.y) * sy;
        break;
      }
      case SDL_MOUSEWHEEL: {
        if (e.wheel.windowID != state_->id) break;
        // SDL negates the values when the system's scrolling is flipped; multiplying by -1
        // restores them, so -1 becomes 1. Wheel amounts are steps, not positions, so they are not
        // scaled by `sx` and `sy`.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        WindowEvent& w = push(WindowEvent::Kind::MouseWheel);
        w.x = static_cast<float>(e.wheel.x) * flip;
        w.y = static_cast<float>(e.wheel.y) * flip;
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.windowID != state_->id) break;
        WindowEvent& w = push(e.type == SDL_KEYDOWN ? WindowEvent::Kind::KeyDown : WindowEvent::Kind::KeyUp);
        // The name follows the keyboard layout, as it comes from the key symbol and not the
        // scancode.
        w.key = SDL_GetKeyName(e.key.keysym.sym);
        // True for the key-downs the system generates while a key is held.
        w.repeat = e.key.repeat != 0;
        break;
      }
      case SDL_TEXTINPUT: {
        if (e.text.windowID != state_->id) break;
        // Typed text arrives as UTF-8 apart from key events, and one event may carry several
        // bytes.
        push(WindowEvent::Kind::TextInput).key = e.text.text;
        break;
      }
      case SDL_WINDOWEVENT: {
        if (e.window.windowID != state_->id) break;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // The size is asked for now instead of taken from the event, whose numbers are in window
          // points. Two resizes waiting in the queue can therefore both report the latest size.
          WindowEvent& w = push(WindowEvent::Kind::Resized);
          w.x = static_cast<float>(width());
          w.y = static_cast<float>(height());
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          close();
        }
        break;
      }
      // A quit request names no window, so there is no id to compare.
      case SDL_QUIT:
        close();
        break;
      default:
        break;
    }
  }
  return events;
}

// Shows the back buffer; Open set a swap interval of 0, so the caller must pace its own frames.
void Window::Present() { SDL_GL_SwapWindow(state_->window.get()); }

}  // namespace render
