#pragma once
// A test driver for the player's car: it works the driving screen's own widgets (the joystick
// steers, the gas and brake pedals hold a speed) to follow a route of points, as a player's
// thumbs would. Header only, because the harness library stands on the platform alone and
// this needs the game's driving screen.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "driving/MyRCC_UIJoystick.h"
#include "driving/UIGamePlay.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/MyRCC_UIController.h"
#include "platform/vehicle/VehicleController.h"

namespace testing_support {

class CarDriver {
 public:
  // `frame` runs one frame of the game.
  CarDriver(UIGamePlay& screen, vehicle::VehicleController& car, std::function<void()> frame)
      : screen_(&screen), car_(car), frame_(std::move(frame)) {}
  ~CarDriver() { LetGo(); }
  CarDriver(const CarDriver&) = delete;
  CarDriver& operator=(const CarDriver&) = delete;

  // Ends a drive early (pedals and stick let go) once `done` holds, checked before each frame.
  void StopWhen(std::function<bool()> done) { done_ = std::move(done); }

  // The corners of a navigation path from the car to `to`; empty when there is none.
  std::vector<engine::Vector3> PathTo(const engine::Vector3& to) const {
    navigation::NavMeshPath path;
    if (!navigation::NavMesh::CalculatePath(Position(), to, navigation::NavMesh::AllAreas, path)) return {};
    std::vector<engine::Vector3> corners(path.corners.begin(), path.corners.end());
    if (!corners.empty()) corners.erase(corners.begin());  // where the car stands
    return corners;
  }

  // A route that ends at `spot` along its axis (either way), the last stretch straight in: the
  // path to a point `run` metres out on the side the car reaches by the shorter path, then the
  // spot.
  std::vector<engine::Vector3> RouteInto(const engine::Vector3& spot, float yawDegrees, float run = 10) const {
    const float rad = yawDegrees * 3.14159265f / 180;
    const engine::Vector3 axis{std::sin(rad), 0, std::cos(rad)};
    std::vector<engine::Vector3> best;
    float bestLength = 0;
    for (float side : {-1.0f, 1.0f}) {
      const engine::Vector3 out = spot + axis * (side * run);
      std::vector<engine::Vector3> route = PathTo(out);
      if (route.empty()) continue;
      float length = 0;
      engine::Vector3 from = Position();
      for (const engine::Vector3& p : route) {
        length += engine::Vector3::Distance(from, p);
        from = p;
      }
      if (best.empty() || length < bestLength) {
        best = route;
        bestLength = length;
      }
    }
    if (!best.empty()) best.push_back(spot);
    return best;
  }

  // Follows the route at up to `kmh`, slowing into its last point and stopping on it. True
  // when the car stands within `reach` metres of the last point before the time runs out.
  bool Follow(const std::vector<engine::Vector3>& route, float kmh, double maxSeconds, float reach = 0.6f) {
    if (route.empty()) return false;
    size_t next = 0;
    const int frames = static_cast<int>(maxSeconds * 60);
    for (int i = 0; i < frames; ++i) {
      if (Done()) break;
      const engine::Vector3 here = Position();
      const bool last = next + 1 == route.size();
      const float toNext = Flat(route[next] - here);
      if (!last && toNext < 4) {
        ++next;
        continue;
      }
      const float toEnd = Flat(route.back() - here);
      if (last && (toEnd < reach || PassedEnd(route))) {
        Stop();
        return Flat(route.back() - Position()) < reach + 0.5f;
      }
      Steer(Clamp(SignedAngleTo(route[next]) / 25.0f));
      const float wanted = last ? std::clamp(toEnd * 2.0f, 3.0f, kmh) : kmh;
      HoldSpeed(wanted);
      frame_();
    }
    LetGo();
    return false;
  }

  // Drives straight ahead along the car's nose at `kmh` for `seconds`.
  void Ahead(float kmh, double seconds) {
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames && !Done(); ++i) {
      Steer(0);
      HoldSpeed(kmh);
      frame_();
    }
  }

  // Brakes until the car stands, then lets go of everything.
  void Stop() {
    Pedal(Brake(), true);
    Pedal(Gas(), false);
    Steer(0);
    for (int i = 0; i < 600 && car_.speed > 0.2f; ++i) frame_();
    for (int i = 0; i < 30; ++i) frame_();
    LetGo();
  }

  void LetGo() {
    if (gasDown_) Pedal(Gas(), false);
    if (brakeDown_) Pedal(Brake(), false);
    if (steering_) {
      if (MyRCC_UIJoystick* stick = Stick()) Send(stick->gameObject(), ui::EventTriggerType::PointerUp, {});
      steering_ = false;
    }
  }

  engine::Vector3 Position() const { return car_.transform().position(); }

 private:
  bool Done() const { return done_ && done_(); }
  static float Clamp(float v) { return std::max(-1.0f, std::min(1.0f, v)); }
  static float Flat(const engine::Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

  engine::Vector3 Forward() const {
    const engine::Vector3 nose = car_.transform().TransformVector({0, 0, 1});
    const float length = Flat(nose);
    return length > 0 ? engine::Vector3{nose.x / length, 0, nose.z / length} : engine::Vector3{0, 0, 1};
  }
  // Degrees from the nose to the point, right positive.
  float SignedAngleTo(const engine::Vector3& point) const {
    const engine::Vector3 f = Forward();
    const engine::Vector3 d = point - Position();
    const float cross = f.z * d.x - f.x * d.z;
    const float dot = f.x * d.x + f.z * d.z;
    return std::atan2(cross, dot) * 180 / 3.14159265f;
  }
  // The car has gone past the route's end along its last stretch.
  bool PassedEnd(const std::vector<engine::Vector3>& route) const {
    if (route.size() < 2) return false;
    const engine::Vector3 a = route[route.size() - 2];
    const engine::Vector3 b = route.back();
    const engine::Vector3 ab = b - a;
    const engine::Vector3 bp = Position() - b;
    return ab.x * bp.x + ab.z * bp.z > 0;
  }

  // The screen's widgets while it is shown (a win or loss closes it); null afterwards.
  vehicle::MyRCC_UIController* Gas() const {
    UIGamePlay* screen = screen_.get();
    if (!screen || !screen->GasNormalButton) return nullptr;
    return screen->GasNormalButton->gameObject().activeInHierarchy() ? screen->GasNormalButton.get()
                                                                      : screen->GasGradualButton.get();
  }
  vehicle::MyRCC_UIController* Brake() const { return screen_ ? screen_->BrakeButton.get() : nullptr; }
  MyRCC_UIJoystick* Stick() const { return screen_ ? screen_->Joystick.get() : nullptr; }
  static void Send(engine::GameObject& object, ui::EventTriggerType type, engine::Vector2 at) {
    ui::PointerEventData data{at};
    ui::SendPointerEvent(object, type, data);
  }
  void Pedal(vehicle::MyRCC_UIController* widget, bool down) {
    bool& held = widget == Brake() ? brakeDown_ : gasDown_;
    if (!widget) {
      held = false;
      return;
    }
    vehicle::MyRCC_UIController& pedal = *widget;
    if (held == down) return;
    held = down;
    Send(pedal.gameObject(), down ? ui::EventTriggerType::PointerDown : ui::EventTriggerType::PointerUp, {});
    // A gradual pedal is pushed to its full travel.
    if (auto* slider = pedal.gameObject().GetComponent<ui::Slider>(); slider && down) slider->Drag(slider->maxValue());
  }
  void HoldSpeed(float kmh) {
    const float speed = car_.speed;
    Pedal(Gas(), speed < kmh);
    Pedal(Brake(), speed > kmh + 4);
  }
  // The joystick dragged sideways from its centre: -1 full left, 1 full right.
  void Steer(float amount) {
    MyRCC_UIJoystick* stick = Stick();
    if (!stick || !stick->backgroundSprite) return;
    const float r = stick->backgroundSprite->width() / 2;
    const engine::Vector2 centre = stick->joystickPosition;
    if (!steering_) {
      Send(stick->gameObject(), ui::EventTriggerType::PointerDown, centre);
      steering_ = true;
    }
    Send(stick->gameObject(), ui::EventTriggerType::Drag, {centre.x + amount * r, centre.y});
  }

  engine::Ref<UIGamePlay> screen_;
  vehicle::VehicleController& car_;
  std::function<void()> frame_;
  std::function<bool()> done_;
  bool gasDown_ = false;
  bool brakeDown_ = false;
  bool steering_ = false;
};

}  // namespace testing_support
