/*
 * Turns drag points into a steering vector measured from the background's centre, which Start
 * reads once. OnDrag writes inputVector and moves the knob, and both ways of letting go end in
 * Release.
 */
#include "driving/MyRCC_UIJoystick.h"

#include <cmath>

#include "platform/engine/World.h"

void MyRCC_UIJoystick::Awake() {
  // A camera that was already assigned is kept and not recorded in ownCamera_, so OnDestroy
  // removes only one made here.
  if (_refCam) return;
  engine::GameObject& camera = world().CreateObject("JoystickCamera");
  _refCam = camera.AddComponent<paint::Camera>();
  ownCamera_ = &camera;
}

void MyRCC_UIJoystick::OnDestroy() {
  if (engine::GameObject* camera = ownCamera_.get()) world().Destroy(camera);
}

void MyRCC_UIJoystick::Start() {
  // The driving screens' canvas is in screen space: the background's own x and y are its
  // screen point.
  if (ui::RectTransform* background = backgroundSprite.get()) {
    const engine::Vector3 p = background->transform().position();
    joystickPosition = {p.x, p.y};
  }
}

void MyRCC_UIJoystick::OnDrag(ui::PointerEventData& data) {
  const engine::Vector2 p = data.position;
  // A NaN or infinite point would spread into inputVector, so the last good value stays.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  ui::RectTransform* background = backgroundSprite.get();
  if (!background) return;
  const float dx = p.x - joystickPosition.x;
  const float dy = p.y - joystickPosition.y;
  const float r = background->width() / 2;
  const float length = std::sqrt(dx * dx + dy * dy);
  // With a radius of 100, an offset of (30, 40) gives (0.3, 0.4), while (300, 400) lies outside
  // and is cut to its direction, (0.6, 0.8). The r > 0 test below avoids dividing zero by zero.
  if (length > r) {
    inputVector = {dx / length, dy / length};
  } else if (r > 0) {
    inputVector = {dx / r, dy / r};
  } else {
    inputVector = {};
  }
  if (ui::RectTransform* handle = handleSprite.get()) {
    handle->SetAnchoredPosition({inputVector.x * r, inputVector.y * r});
    // Flattens only the knob's place; inputVector keeps its vertical part.
    handle->transform().localPosition.y = 0;
  }
}

void MyRCC_UIJoystick::OnPointerUp(ui::PointerEventData&) { Release(); }

void MyRCC_UIJoystick::OnDisable() { Release(); }

void MyRCC_UIJoystick::Release() {
  inputVector = {};
  if (ui::RectTransform* handle = handleSprite.get()) handle->SetAnchoredPosition({0, 0});
}
