/*
 * Turns touches on the wheel image into a steering angle and a rounded input value. The event
 * handlers only record the press and the latest touch point; Update then applies them once per
 * frame, so several drags within a frame count as one move to the last point. DragPath works the
 * other way, producing touch points that bring the wheel to a wanted value, and therefore depends
 * on the sign and dead zone rules of SteeringWheelControlling.
 */
#include "driving/MyRCC_UISteeringWheelController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

bool Finite(engine::Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

void MyRCC_UISteeringWheelController::Awake() {
  steeringWheelTexture = gameObject().GetComponent<ui::Image>();
  SteeringWheelInit();
}

void MyRCC_UISteeringWheelController::SteeringWheelInit() {
  if (steeringWheelRect && !steeringWheelTexture) return;
  ui::Image* image = steeringWheelTexture.get();
  engine::GameObject& object = image ? image->gameObject() : gameObject();
  steeringWheelGameObject = object;
  steeringWheelRect = object.GetComponent<ui::RectTransform>();
  steeringWheelCanvasGroup = object.GetComponent<ui::CanvasGroup>();
  const engine::Vector3 p = object.transform().position();
  steeringWheelCenter = {p.x, p.y};
  SteeringWheelEventsInit();
}

void MyRCC_UISteeringWheelController::SteeringWheelEventsInit() {
  engine::GameObject& object = steeringWheelGameObject ? *steeringWheelGameObject : gameObject();
  ui::EventTrigger* trigger = object.GetComponent<ui::EventTrigger>();
  if (!trigger) trigger = &object.AddComponent<ui::EventTrigger>();
  eventTrigger = trigger;
  // The handlers hold a Ref instead of a plain this, so an event that comes after the component
  // has gone finds null and does nothing.
  const engine::Ref<MyRCC_UISteeringWheelController> self(this);
  trigger->AddEntry(ui::EventTriggerType::PointerDown).callback.AddListener([self](ui::PointerEventData& data) {
    if (auto* wheel = self.get()) wheel->OnWheelDown(data);
  });
  trigger->AddEntry(ui::EventTriggerType::Drag).callback.AddListener([self](ui::PointerEventData& data) {
    if (auto* wheel = self.get()) wheel->OnWheelDrag(data);
  });
  trigger->AddEntry(ui::EventTriggerType::EndDrag).callback.AddListener([self](ui::PointerEventData& data) {
    if (auto* wheel = self.get()) wheel->OnWheelRelease(data);
  });
  trigger->AddEntry(ui::EventTriggerType::PointerUp).callback.AddListener([self](ui::PointerEventData& data) {
    if (auto* wheel = self.get()) wheel->OnWheelRelease(data);
  });
}

void MyRCC_UISteeringWheelController::OnWheelDown(ui::PointerEventData& data) {
  if (!Finite(data.position)) return;
  data.Use();
  steeringWheelPressed = true;
  steeringWheelTouchPos = data.position;
  // Starting from the touch's own angle makes the first change zero, so the wheel does not jump to
  // the finger.
  steeringWheelTempAngle = TouchAngle(data.position);
}

void MyRCC_UISteeringWheelController::OnWheelDrag(ui::PointerEventData& data) {
  if (!Finite(data.position)) return;
  data.Use();
  steeringWheelTouchPos = data.position;
}

void MyRCC_UISteeringWheelController::OnWheelRelease(ui::PointerEventData&) { steeringWheelPressed = false; }

std::vector<engine::Vector2> MyRCC_UISteeringWheelController::DragPath(float value) const {
  if (!std::isfinite(value)) return {};
  const ui::RectTransform* rect = steeringWheelRect.get();
  // At least four times the dead zone radius, because a point inside the dead zone would not turn
  // the wheel.
  const float radius = std::max(rect ? rect->width() / 2 : 0.0f, steeringWheelCenterDeadZoneRadius * 4);
  // The wheel turns by the finger's change of angle, so the way runs from where the wheel
  // stands now to the value: a second value is not added to the first.
  const float total = std::clamp(value, -1.0f, 1.0f) * steeringWheelMaximumsteerAngle - steeringWheelAngle;
  const float side = total < 0 ? -1.0f : 1.0f;
  std::vector<float> angles{0};
  constexpr float kStep = 30;
  // The strict comparison leaves the exact end to the line after the loop, without a duplicate.
  // From angle 0 with a maximum of 270, a value of 0.5 gives a total of 135 and the angles 0, 30,
  // 60, 90, 120, 135.
  for (float a = kStep; a < std::fabs(total); a += kStep) angles.push_back(a);
  if (std::fabs(total) > 0) angles.push_back(std::fabs(total));
  std::vector<engine::Vector2> points;
  for (float a : angles) {
    const double rad = a * std::numbers::pi / 180;
    float x = static_cast<float>(std::sin(rad)) * radius;
    // The touch angle is unsigned: at the very bottom, and back at the top after a full turn,
    // the finger must still be on the side it came round, or that step would count the other way.
    if (a > 0 && std::fabs(x) < 0.01f) x = std::sin(rad - 0.01) > 0 ? 0.01f : -0.01f;
    points.push_back({steeringWheelCenter.x + side * x, steeringWheelCenter.y + static_cast<float>(std::cos(rad)) * radius});
  }
  return points;
}

// Directly right and directly left both give 90, and straight down gives 180; the caller finds the
// direction from the side the touch is on. A point on the centre has no direction and yields 0.
float MyRCC_UISteeringWheelController::TouchAngle(engine::Vector2 point) const {
  const float dx = point.x - steeringWheelCenter.x;
  const float dy = point.y - steeringWheelCenter.y;
  const double lengths = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
  if (lengths < 1e-15) return 0;
  // Rounding could push the quotient just past 1, where acos returns NaN.
  const double cosine = std::clamp(dy / lengths, -1.0, 1.0);
  return static_cast<float>(std::acos(cosine) * 180.0 / std::numbers::pi);
}

void MyRCC_UISteeringWheelController::Update() {
  SteeringWheelControlling();
  // Read after the angle has moved, so input belongs to this frame.
  input = GetSteeringWheelInput();
}

void MyRCC_UISteeringWheelController::SteeringWheelControlling() {
  if (steeringWheelPressed) {
    steeringWheelNewAngle = TouchAngle(steeringWheelTouchPos);
    const float dx = steeringWheelTouchPos.x - steeringWheelCenter.x;
    const float dy = steeringWheelTouchPos.y - steeringWheelCenter.y;
    if (std::sqrt(dx * dx + dy * dy) > steeringWheelCenterDeadZoneRadius) {
      const float change = steeringWheelNewAngle - steeringWheelTempAngle;
      // Going from 30 to 40 degrees is clockwise on the right half and adds 10; on the left half
      // the same change is anticlockwise and subtracts 10.
      steeringWheelAngle += steeringWheelTouchPos.x > steeringWheelCenter.x ? change : -change;
    }
    steeringWheelAngle =
        std::clamp(steeringWheelAngle, -steeringWheelMaximumsteerAngle, steeringWheelMaximumsteerAngle);
    // Updated inside the dead zone too, so a finger that crosses the centre does not bring a
    // stored-up jump when it leaves.
    steeringWheelTempAngle = steeringWheelNewAngle;
  } else if (steeringWheelAngle != 0) {
    // With a step of 20, an angle of 45 goes to 25, then 5, then 0. Without this test the last
    // step would overshoot and the wheel would swing around zero.
    if (std::fabs(steeringWheelResetPosSpeed) > std::fabs(steeringWheelAngle)) {
      steeringWheelAngle = 0;
      return;  // the image shows 0 a frame later
    }
    steeringWheelAngle += steeringWheelAngle > 0 ? -steeringWheelResetPosSpeed : steeringWheelResetPosSpeed;
  }
  if (ui::RectTransform* rect = steeringWheelRect.get()) {
    // Positive steering is clockwise, hence the minus sign for the z rotation.
    rect->transform().localRotation = engine::Quaternion::Euler(0, 0, -steeringWheelAngle);
  }
}

float MyRCC_UISteeringWheelController::GetSteeringWheelInput() const {
  if (steeringWheelMaximumsteerAngle == 0) return 0;
  // Rounds to hundredths: 100 degrees of 270 is 37.04 percent, which becomes 0.37.
  const double ratio = static_cast<double>(steeringWheelAngle) / steeringWheelMaximumsteerAngle * 100.0;
  return static_cast<float>(engine::Mathf::RoundToInt(ratio)) / 100.0f;
}

void MyRCC_UISteeringWheelController::OnDisable() {
  // The angle is kept, so the wheel goes on returning from where it stood once updates resume.
  steeringWheelPressed = false;
  input = 0;
}
