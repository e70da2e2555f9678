#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/paint/Camera.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

// The on-screen joystick, on its circular background. Dragging sets a value of length at
// most 1; the knob follows sideways only. Lifting the finger, or hiding the joystick, drops
// the value and recentres the knob, so a hidden joystick never steers.
class MyRCC_UIJoystick : public engine::Component, public ui::PointerHandler {
 public:
  engine::Ref<ui::RectTransform> backgroundSprite;
  engine::Ref<ui::RectTransform> handleSprite;
  engine::Vector2 inputVector{};
  engine::Vector2 joystickPosition{};
  engine::Ref<paint::Camera> _refCam;

  float inputHorizontal() const { return inputVector.x; }
  float inputVertical() const { return inputVector.y; }

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OnDrag(ui::PointerEventData& data) override;
  void OnPointerUp(ui::PointerEventData& data) override;
  void OnPointerDown(ui::PointerEventData&) override {}

 private:
  void Release();
  // The camera this joystick made, which goes with it.
  engine::Ref<engine::GameObject> ownCamera_;
};
