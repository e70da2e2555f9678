/*
 * Runs the game in a desktop window, one frame at a time. Window events go to the input before the
 * frame; Build then gathers the scene and the interface into the shared frame_, which the renderer
 * draws into the back buffer. Draw leaves that picture waiting, marked by unshown_, and it reaches
 * the screen at the next Show, Draw or Screenshot. AfterFrame moves input and sound on, placing
 * the listener from the description the last Build filled.
 */
#include "app/window/WindowFrontEnd.h"

#include <iostream>
#include <optional>
#include <utility>

#include "app/ScreenSource.h"
#include "app/window/DecalSliders.h"
#include "app/window/NameTagDrawing.h"
#include "app/window/PartsFraming.h"
#include "app/window/ShowroomView.h"

namespace app {

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::Open(engine::World& world, std::string& error, bool hidden) {
  return Open(world, error, hidden, kWidth, kHeight);
}

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::Open(engine::World& world, std::string& error, bool hidden, int width,
                                                     int height) {
  // The window comes first because the renderer's GL objects live in its context. If the renderer
  // fails, returning destroys the window again.
  auto window = render::Window::Open("Car Park", width, height, error, hidden);
  if (!window) return nullptr;
  auto renderer = render::Renderer::Create(error);
  if (!renderer) return nullptr;
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<WindowFrontEnd>(new WindowFrontEnd(world, std::move(window), std::move(renderer)));
}

WindowFrontEnd::WindowFrontEnd(engine::World& world, std::unique_ptr<render::Window> window,
                               std::unique_ptr<render::Renderer> renderer)
    : window_(std::move(window)),
      renderer_(std::move(renderer)),
      sceneSource_(world),
      sound_(world),
      interface_(CurrentScreens, CurrentPopups, CurrentOverlays) {
  interface_.SetPictures(&pictures_);
  input_.emplace(interface_, window_->width(), window_->height());
  std::string reason;
  speaker_ = render::SoundOutput::Open(reason);
  if (!speaker_) std::cerr << "No sound (" << reason << "): playing silent\n";
}

WindowFrontEnd::~WindowFrontEnd() = default;

void WindowFrontEnd::AfterFrame() {
  input_->AfterFrame();
  shownCar_.AfterFrame(interface_, window_->width(), window_->height());
  chosenPart_.AfterFrame(interface_, window_->width(), window_->height());
  // Mixed even without a device, so what is queued always follows the game's clock; voices
  // are placed as the last frame's camera saw them.
  sound_.SetListener({description_.view.position, description_.view.rotation});
  const std::vector<float> samples = sound_.Mix();
  if (speaker_) speaker_->Queue(samples);
}

bool WindowFrontEnd::HandleEvents() {
  using Kind = render::WindowEvent::Kind;
  bool played = false;
  for (const render::WindowEvent& e : window_->PollEvents()) {
    switch (e.kind) {
      case Kind::Close:
        closed_ = true;
        break;
      case Kind::Resized:
        // Whatever the old input holds is let go before it is replaced, or a pedal or the game's
        // mouse button would stay down with nothing left to release it.
        input_->ReleaseAll();
        input_.emplace(interface_, window_->width(), window_->height());
        break;
      default:
        input_->Handle(e);
        played = played || e.kind != Kind::MouseMove;
        break;
    }
  }
  return played;
}

void WindowFrontEnd::Build(int width, int height) {
  frame_.width = width;
  frame_.height = height;
  sceneSource_.Fill(description_);
  // The view is changed in place, so these steps come after Fill has written the description and
  // before scene_.Build reads it.
  Turntable::Turn(description_);
  const engine::Vector2 shift = InterfaceDrawList::ViewShift();
  description_.view.shiftX = shift.x;
  description_.view.shiftY = shift.y;
  // Stays empty when the parts framing is not shown or finds no free box; both cases fall back to
  // the showroom's enlarging.
  std::optional<engine::Rect> free;
  if (PartsFraming::Shown()) free = PartsFraming::FreeBox(interface_.Layout(width, height), width, height);
  if (free) {
    PartsFraming::Frame(description_, *free, width, height);
  } else {
    ShowroomView::Enlarge(description_, width, height);
  }
  scene_.Build(description_, frame_.width, frame_.height, frame_.scenes);
  pictures_.NextFrame();
  interface_.Build(frame_.width, frame_.height, frame_.overlay);
  DecalSliders::Draw(description_.view, frame_.width, frame_.height, frame_.overlay);
  // The other players' names go under the interface, over the 3D view.
  tags_.clear();
  DrawNameTags(description_, frame_.width, frame_.height, tags_);
  if (!tags_.empty()) frame_.overlay.insert(frame_.overlay.begin(), tags_.begin(), tags_.end());
  // Pictures first asked for now are rendered in this frame, before the interface shows them.
  pictures_.TakeRenders(frame_.scenes);
}

void WindowFrontEnd::Draw() {
  Build(window_->width(), window_->height());
  // The picture still waiting is presented before the renderer draws over it.
  Show();
  renderer_->Draw(frame_);
  unshown_ = true;
}

void WindowFrontEnd::Show() {
  // Without this check a second call with no Draw between would swap the buffers again and show
  // whatever the back buffer then held.
  if (!unshown_) return;
  window_->Present();
  unshown_ = false;
}

bool WindowFrontEnd::Screenshot(const std::string& path, std::string& error) {
  return Screenshot(path, error, window_->width(), window_->height());
}

bool WindowFrontEnd::Screenshot(const std::string& path, std::string& error, int width, int height) {
  // The back buffer holds a picture only until it is shown, so this one is read first.
  Build(width, height);
  // A picture still waiting goes to the screen first, or the drawing below would overwrite it
  // unseen.
  Show();
  renderer_->Draw(frame_);
  const render::Picture picture = renderer_->ReadPixels();
  window_->Present();
  unshown_ = false;
  return render::WritePng(path, picture, error);
}

}  // namespace app
