#pragma once
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  engine::Vector2 position{};
  engine::Vector2 deltaPosition{};  // movement since the touch's last report, pixels
  float deltaTime = 0;              // seconds since the touch's last report
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode { LeftAlt, LeftControl };

// Pointer, touch, axis and key state as the game reads it each frame. The front end (or a
// test) writes it before the frame; nothing here ages by itself, so what was set is what the
// next frames read until it is set again.
class Input {
 public:
  // Back to no touches, no buttons or keys held, every axis 0, pointer at (0, 0), desktop.
  static void Reset();

  // Phones and tablets read touches; other devices read the mouse.
  static bool isMobilePlatform();
  static void SetMobilePlatform(bool mobile);

  // Mouse buttons: 0 primary, 1 secondary, 2 middle. A touch does not count as a button.
  static bool GetMouseButton(int button);
  static void SetMouseButton(int button, bool held);
  static engine::Vector2 mousePosition();
  static void SetMousePosition(engine::Vector2 position);

  // "Mouse X", "Mouse Y", "Mouse ScrollWheel"; unknown names read 0.
  static float GetAxis(std::string_view name);
  static void SetAxis(std::string_view name, float value);

  static bool GetKey(KeyCode key);

  static int touchCount();
  static Touch GetTouch(int index);  // a default touch when out of range
  static void SetTouches(std::vector<Touch> touches);

  // One-finger helpers: a press that begins here, and a move to a new point (the delta and
  // the time since the last report are worked out).
  static void TouchBegin(engine::Vector2 position);
  static void TouchMove(engine::Vector2 position, float deltaTime);

  // The primary button is held or a finger touches: what "held" means for a drag.
  static bool PointerHeld();
  // The first touch's position while a finger touches, else the mouse position.
  static engine::Vector2 PointerPosition();

  // The device's accelerometer in g: x to the right of the screen, y to its top, z out of it.
  // A device lying flat reads (0, 0, -1); tilting it right raises x. A reading with a
  // non-finite axis is refused and the last one kept.
  static engine::Vector3 acceleration();
  static bool SetAcceleration(engine::Vector3 value);
};

}  // namespace input
