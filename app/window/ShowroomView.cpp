#include "app/window/ShowroomView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/window/shapes/DrawPoses.h"
#include "platform/render/Matrix4.h"

namespace app {
namespace {

constexpr float kPi = 3.14159265f;
// Room round the car, in metres: parts and wheels reach a little past the body's box.
constexpr float kRoom = 0.2f;
// The car's far edge stays this far in from the picture's edge (in the picture's -1 to 1).
constexpr float kEdge = 0.8f;

}  // namespace

std::vector<engine::Vector3> ShowroomView::CarCorners(const CarLook& car) {
  std::vector<engine::Vector3> out;
  const render::Pose& body = car.bodyShown ? car.body : car.root;
  const engine::Vector3 half = car.bodyBox.size * 0.5f + engine::Vector3{kRoom, kRoom, kRoom};
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Vector3 local = car.bodyBox.centre + engine::Vector3{corner & 1 ? half.x : -half.x,
                                                                       corner & 2 ? half.y : -half.y,
                                                                       corner & 4 ? half.z : -half.z};
    out.push_back(shapes::TransformPoint(body, local));
  }
  for (const CarWheel& w : car.wheels) {
    for (float dy : {-w.radius, w.radius}) out.push_back(w.pose.position + engine::Vector3{0, dy, 0});
  }
  return out;
}

const CarLook* ShowroomView::ShownCar(const SceneDescription& scene) {
  const CarLook* shown = nullptr;
  float nearest = std::numeric_limits<float>::max();
  for (const CarLook& car : scene.cars) {
    const float far = (car.root.position - scene.view.position).Magnitude();
    if (far < nearest) nearest = far, shown = &car;
  }
  return shown;
}

void ShowroomView::Enlarge(SceneDescription& scene, int width, int height) {
  render::View& view = scene.view;
  const CarLook* car = ShownCar(scene);
  if (!scene.indoors || !car || !car->bodyShown || view.orthographic || width <= 0 || height <= 0) return;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const float lens = 1.0f / std::tan(view.fieldOfView * kPi / 360.0f);
  const render::Matrix4 toCamera = render::Matrix4::View(view.position, view.rotation);
  // The car's box in the picture before the shift, at the game's lens.
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  for (const engine::Vector3& p : CarCorners(*car)) {
    const engine::Vector3 seen = toCamera.TransformPoint(p);
    if (seen.z <= view.nearClip) return;  // the camera among the car: leave it be
    const float x = seen.x * lens / (aspect * seen.z), y = seen.y * lens / seen.z;
    left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y), top = std::max(top, y);
  }
  // Heights and widths in the picture's -1 to 1 are twice their shares of it. The width is
  // the car's length across the floor, seen from the side: the same however the car is turned,
  // so the turntable's turn does not make the car grow and shrink.
  const engine::Vector3 size = car->bodyBox.size;
  const float across = std::sqrt(size.x * size.x + size.z * size.z) + 2 * kRoom;
  const float ahead = toCamera.TransformPoint(car->bodyShown ? car->body.position : car->root.position).z;
  if (!(ahead > view.nearClip)) return;
  const float wide = across * lens / (aspect * ahead);
  float k = std::min(2 * kCarHeight / (top - bottom), 2 * kCarWidth / wide);
  // Every corner, moved out from the middle by k and then shifted, stays inside the edges.
  auto room = [](float at, float shift) {
    if (std::fabs(at) < 1e-4f) return 1e9f;
    return at > 0 ? (kEdge - shift) / at : (-kEdge - shift) / at;
  };
  k = std::min({k, room(left, view.shiftX), room(right, view.shiftX), room(bottom, view.shiftY), room(top, view.shiftY)});
  if (!(k > 1)) return;
  view.fieldOfView = 2 * std::atan(1.0f / (lens * k)) * 180 / kPi;
}

}  // namespace app
