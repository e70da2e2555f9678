/*
 * Works out which part of the window the parts panel leaves free and moves the camera so that the
 * shown car fills it. The three functions are steps for a caller: whether the panel is up, the
 * free rectangle from the laid out boxes, then the change to the scene's view. The view's rotation
 * and field of view stay as they were; only position and picture shift are written.
 */
#include "app/window/PartsFraming.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "app/window/ShowroomView.h"
#include "frame/UIManager.h"
#include "garage/UIModificationParts.h"
#include "platform/render/Matrix4.h"

namespace app {
namespace {

constexpr float kPi = 3.14159265f;

}  // namespace

// Only the layer's first child is asked. A missing manager, an empty layer, or an inactive or
// disabled panel gives false.
bool PartsFraming::Shown() {
  const UIManager* ui = UIManager::Instance.get();
  const engine::GameObject* layer = ui ? ui->UIPrefabCreateTransform.get() : nullptr;
  if (!layer || layer->transform().childCount() == 0) return false;
  const engine::GameObject& screen = layer->transform().GetChild(0)->gameObject();
  const auto* parts = screen.GetComponent<UIModificationParts>();
  return screen.activeInHierarchy() && parts && parts->enabled();
}

std::optional<engine::Rect> PartsFraming::FreeBox(const InterfaceLayout& layout, int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Starts from the window less 3% on each side; each visible panel box can only narrow it
  // further.
  float left = 0.03f * w, right = 0.97f * w, top = 0.03f * h, bottom = 0.97f * h;
  for (const InterfaceBox& b : layout.boxes()) {
    if (b.alpha <= 0.05f) continue;
    const std::string_view name = b.object->name;
    const engine::Rect& r = b.rect;
    if (name == "CategoryScrollView" || name == "ScrollUpButton" || name == "ScrollDownButton") {
      top = std::max(top, r.y + r.height + 0.02f * h);
    } else if (name == "PartsListScrollView" || name == "TotalPartHaveText") {
      bottom = std::min(bottom, r.y - 0.02f * h);
    } else if (name.rfind("WheelColor_", 0) == 0 && r.y < bottom && r.y + r.height > top) {
      // The wheel colours stand at the right, beside the car.
      right = std::min(right, r.x - 0.02f * w);
    }
  }
  // In a 1920 by 1080 window this asks for at least 480 by 216.
  if (right - left < 0.25f * w || bottom - top < 0.2f * h) return std::nullopt;
  return engine::Rect{left, top, right - left, bottom - top};
}

void PartsFraming::Frame(SceneDescription& scene, const engine::Rect& free, int width, int height) {
  render::View& view = scene.view;
  if (scene.cars.empty() || view.orthographic || width <= 0 || height <= 0) return;
  const std::vector<engine::Vector3> corners = ShowroomView::CarCorners(*ShowroomView::ShownCar(scene));
  engine::Vector3 low = corners.front(), high = corners.front();
  for (const engine::Vector3& p : corners) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  const engine::Vector3 centre = (low + high) * 0.5f;
  // The free box in the picture's own measure (-1 to 1, up positive): its middle and half sizes.
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // With a width of 1600, a box from 400 to 1200 gives -0.5 to 0.5, so a middle of 0 and a half
  // size of 0.5.
  const float x0 = free.x / w * 2 - 1, x1 = (free.x + free.width) / w * 2 - 1;
  const float y0 = 1 - (free.y + free.height) / h * 2, y1 = 1 - free.y / h * 2;
  const float halfX = (x1 - x0) / 2, halfY = (y1 - y0) / 2;
  const float aspect = w / h;
  // Dividing by 360 rather than 180 halves the angle: a field of view of 60 gives 1 / tan(30) =
  // 1.73.
  const float lens = 1.0f / std::tan(view.fieldOfView * kPi / 360.0f);
  // Looking at the car's middle from `distance` back: each corner within the box's half sizes.
  view.position = centre;
  const render::Matrix4 toCamera = render::Matrix4::View(view.position, view.rotation);
  float distance = view.nearClip + 1;
  for (const engine::Vector3& p : corners) {
    const engine::Vector3 seen = toCamera.TransformPoint(p);
    // A corner fits when |x| * lens / (aspect * (distance + z)) is at most halfX; this is that
    // solved for distance. With x 2, z -1, lens 1.73, aspect 1.78 and halfX 0.5 it is about 4.9.
    // The greatest over all corners and both axes holds them all.
    distance = std::max({distance, std::fabs(seen.x) * lens / (aspect * halfX) - seen.z,
                         std::fabs(seen.y) * lens / halfY - seen.z});
  }
  // Backing off along the line of sight keeps the car's middle at the picture's centre; the shift
  // then carries it to the middle of the free box.
  view.position = centre - view.rotation * engine::Vector3{0, 0, distance};
  view.shiftX = (x0 + x1) / 2;
  view.shiftY = (y0 + y1) / 2;
}

}  // namespace app
