#include "app/window/Turntable.h"

#include <cmath>
#include <limits>

#include "frame/UIManager.h"
#include "garage/UIModificationMain.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace app {
namespace {

UIModificationMain* ShownHub() {
  UIManager* ui = UIManager::Instance.get();
  engine::GameObject* layer = ui ? ui->UIPrefabCreateTransform.get() : nullptr;
  if (!layer || layer->transform().childCount() == 0) return nullptr;
  engine::GameObject& screen = layer->transform().GetChild(0)->gameObject();
  auto* hub = screen.GetComponent<UIModificationMain>();
  return screen.activeInHierarchy() && hub && hub->enabled() ? hub : nullptr;
}

// When the open hub was first drawn, by any window of the process: a window opened later
// (another size's picture) carries on the same turn.
struct Opened {
  engine::Ref<UIModificationMain> hub;
  double at = 0;
};
Opened& LastOpened() {
  static Opened opened;
  return opened;
}

}  // namespace

void Turntable::Turn(SceneDescription& scene) {
  UIModificationMain* hub = ShownHub();
  if (!hub || scene.cars.empty()) return;
  const double now = engine::Time::timeAsDouble();
  Opened& opened = LastOpened();
  if (opened.hub.get() != hub || now < opened.at) opened = {hub, now};
  // The car nearest the camera is the one the hub shows.
  const engine::Vector3 eye = scene.view.position;
  const CarLook* shown = nullptr;
  float nearest = std::numeric_limits<float>::max();
  for (const CarLook& car : scene.cars) {
    const engine::Vector3 d = car.root.position - eye;
    const float far = d.x * d.x + d.y * d.y + d.z * d.z;
    if (far < nearest) nearest = far, shown = &car;
  }
  const float degrees = static_cast<float>(std::fmod((now - opened.at) * kDegreesPerSecond, 360.0));
  const engine::Quaternion turn = engine::Quaternion::Euler(0, degrees, 0);
  const engine::Vector3 pivot{shown->root.position.x, eye.y, shown->root.position.z};
  scene.view.position = pivot + turn * (eye - pivot);
  scene.view.rotation = turn * scene.view.rotation;
}

}  // namespace app
