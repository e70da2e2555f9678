#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/SceneSource.h"
#include "app/window/ChosenPartFollow.h"
#include "app/window/InterfaceDrawList.h"
#include "app/window/ShownCarFollow.h"
#include "app/window/PictureBook.h"
#include "app/window/SceneDrawList.h"
#include "app/window/Turntable.h"
#include "app/window/WindowInput.h"
#include "app/window/WindowSound.h"
#include "platform/render/Frame.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoundOutput.h"
#include "platform/render/Window.h"

namespace engine {
class World;
}

namespace app {

// The game in a desktop window, beside the terminal front end: after a frame it draws the
// world and the interface as they stand at the window's size. The mouse and keys reach the
// game through WindowInput, as the terminal's commands do; the window's close is kept for the
// frame loop, which ends the game as `quit` does.
class WindowFrontEnd {
 public:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;

  // Null and the reason when no window opens (no display, no OpenGL 3.3).
  static std::unique_ptr<WindowFrontEnd> Open(engine::World& world, std::string& error, bool hidden = false);
  // The same at another size (the pictures of the screens at each size the game reads at).
  static std::unique_ptr<WindowFrontEnd> Open(engine::World& world, std::string& error, bool hidden, int width,
                                              int height);
  ~WindowFrontEnd();
  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  // Hands the window's events since the last call to the game, before the frame runs; true
  // when one of them was the player's (not a mere mouse move).
  bool HandleEvents();
  bool Closed() const { return closed_; }
  // After every frame, drawn or not: held keys and drags move on, and the frame's sound is
  // played.
  void AfterFrame();
  // Builds the frame from the scene and the interface, shows the picture drawn before (if it is
  // still waiting) and draws this one, shown at the next Show or Draw: the rasterizer finishes a
  // picture while the next frame is made.
  void Draw();
  // Shows the picture the last Draw drew, once; the loop calls it before it waits.
  void Show();
  // Draws what stands now and writes that picture as PNG; false with the reason when the file
  // cannot be written.
  bool Screenshot(const std::string& path, std::string& error);
  // The same laid out and drawn at that size, in the lower left of a window at least as big.
  bool Screenshot(const std::string& path, std::string& error, int width, int height);
  // What the last Draw drew.
  const render::Frame& LastFrame() const { return frame_; }
  const PictureBook& Pictures() const { return pictures_; }

 private:
  WindowFrontEnd(engine::World& world, std::unique_ptr<render::Window> window, std::unique_ptr<render::Renderer> renderer);
  void Build(int width, int height);

  // The renderer goes before the window: its GL objects live in the window's context.
  std::unique_ptr<render::Window> window_;
  std::unique_ptr<render::Renderer> renderer_;
  // The game describes its scene each frame; the window draws from that description.
  SceneSource sceneSource_;
  SceneDescription description_;
  SceneDrawList scene_;
  WindowSound sound_;
  // Null without an audio device: the game goes on silent.
  std::unique_ptr<render::SoundOutput> speaker_;
  // The pictures the interface names, made once; before the interface that asks for them.
  PictureBook pictures_;
  InterfaceDrawList interface_;
  ShownCarFollow shownCar_;
  ChosenPartFollow chosenPart_;
  // Over interface_; made again for a new window size.
  std::optional<WindowInput> input_;
  render::Frame frame_;
  bool unshown_ = false;  // the back buffer holds a picture not yet shown
  std::vector<render::Item2D> tags_;  // kept, so a frame makes no new vector
  bool closed_ = false;
};

}  // namespace app
