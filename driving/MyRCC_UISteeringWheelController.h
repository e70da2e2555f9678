#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

// The on-screen steering wheel, on the wheel's image. A held touch turns it by the change of
// the touch angle, up to the maximum either way; let go, it returns a fixed step per frame.
// Lifting the finger releases it as well as ending a drag, so a tap never leaves it held.
class MyRCC_UISteeringWheelController : public engine::Component, public ui::DragTarget {
 public:
  engine::Ref<engine::GameObject> steeringWheelGameObject;
  engine::Ref<ui::Image> steeringWheelTexture;
  float input = 0;
  float steeringWheelAngle = 0;
  float steeringWheelMaximumsteerAngle = 270;
  float steeringWheelResetPosSpeed = 20;
  float steeringWheelCenterDeadZoneRadius = 5;
  engine::Ref<ui::RectTransform> steeringWheelRect;
  engine::Ref<ui::CanvasGroup> steeringWheelCanvasGroup;
  float steeringWheelTempAngle = 0;
  float steeringWheelNewAngle = 0;
  bool steeringWheelPressed = false;
  engine::Vector2 steeringWheelCenter{};
  engine::Vector2 steeringWheelTouchPos{};
  engine::Ref<ui::EventTrigger> eventTrigger;

  bool isSteeringWheelPressed() const { return steeringWheelPressed; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;

  void SteeringWheelInit();
  void SteeringWheelEventsInit();
  void SteeringWheelControlling();
  float GetSteeringWheelInput() const;

  // A finger's way from the wheel's angle now to a value: pressed at the top, then round the
  // centre a step per frame, clockwise when the value lies to the right.
  std::vector<engine::Vector2> DragPath(float value) const override;

  // The unsigned angle in degrees between up and the point's offset from the centre.
  float TouchAngle(engine::Vector2 point) const;

 private:
  void OnWheelDown(ui::PointerEventData& data);
  void OnWheelDrag(ui::PointerEventData& data);
  void OnWheelRelease(ui::PointerEventData& data);
};
