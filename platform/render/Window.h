#pragma once
// A desktop window with an OpenGL 3.3 core context (SDL2). Opening fails with a reason, never
// a crash, when there is no display or no such context.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/WindowEvent.h"

namespace render {

struct WindowState;

class Window {
 public:
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Null and the reason in `error` when it cannot open. `hidden` for tests and pictures only.
  static std::unique_ptr<Window> Open(const std::string& title, int width, int height, std::string& error,
                                      bool hidden = false);

  int width() const;
  int height() const;
  // Everything that happened since the last call, oldest first.
  std::vector<WindowEvent> PollEvents();
  // Shows what was drawn since the last present.
  void Present();

 private:
  Window();
  std::unique_ptr<WindowState> state_;
};

}  // namespace render
