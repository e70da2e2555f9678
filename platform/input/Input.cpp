/*
 * Holds the input state in one static record that the setters write and the getters read back
 * unchanged. Out-of-range buttons and touches and unknown axes read as defaults instead of
 * failing. The pointer functions combine mouse and touch, with a touch taking precedence for the
 * position.
 */
#include "platform/input/Input.h"

#include <array>
#include <cmath>
#include <map>
#include <string>

namespace input {
namespace {

struct State {
  bool mobile = false;
  std::array<bool, 3> buttons{};
  engine::Vector2 mouse{};
  // The transparent comparator lets GetAxis look up a string_view without building a string.
  std::map<std::string, float, std::less<>> axes;
  // GetKey uses the KeyCode value as the index with no range check, so a key added to the enum
  // needs a slot here.
  std::array<bool, 2> keys{};
  std::vector<Touch> touches;
  engine::Vector3 acceleration{0, 0, -1};
};

State& Current() {
  static State state;
  return state;
}

}  // namespace

// Assigning a fresh State also covers fields added later, and puts the acceleration back to lying
// flat, (0, 0, -1).
void Input::Reset() { Current() = State{}; }

bool Input::isMobilePlatform() { return Current().mobile; }
void Input::SetMobilePlatform(bool mobile) { Current().mobile = mobile; }

bool Input::GetMouseButton(int button) {
  return button >= 0 && button < 3 && Current().buttons[static_cast<size_t>(button)];
}
void Input::SetMouseButton(int button, bool held) {
  if (button >= 0 && button < 3) Current().buttons[static_cast<size_t>(button)] = held;
}
engine::Vector2 Input::mousePosition() { return Current().mouse; }
void Input::SetMousePosition(engine::Vector2 position) { Current().mouse = position; }

float Input::GetAxis(std::string_view name) {
  const auto& axes = Current().axes;
  const auto found = axes.find(name);
  return found == axes.end() ? 0.0f : found->second;
}
void Input::SetAxis(std::string_view name, float value) { Current().axes[std::string(name)] = value; }

bool Input::GetKey(KeyCode key) { return Current().keys[static_cast<size_t>(key)]; }

int Input::touchCount() { return static_cast<int>(Current().touches.size()); }
Touch Input::GetTouch(int index) {
  const auto& touches = Current().touches;
  return index >= 0 && index < static_cast<int>(touches.size()) ? touches[static_cast<size_t>(index)] : Touch{};
}
void Input::SetTouches(std::vector<Touch> touches) { Current().touches = std::move(touches); }

void Input::TouchBegin(engine::Vector2 position) { Current().touches = {Touch{0, position, {}, 0, TouchPhase::Began}}; }

void Input::TouchMove(engine::Vector2 position, float deltaTime) {
  auto& touches = Current().touches;
  // Copied before the list is replaced. A touch at (10, 20) moved to (13, 18) gets the delta (3,
  // -2); with no touch before, the delta is zero.
  const engine::Vector2 from = touches.empty() ? position : touches.front().position;
  touches = {Touch{0, position, {position.x - from.x, position.y - from.y}, deltaTime, TouchPhase::Moved}};
}

// A listed touch counts in any phase, Ended included, until the list is set without it.
bool Input::PointerHeld() { return GetMouseButton(0) || touchCount() > 0; }

engine::Vector2 Input::PointerPosition() {
  return touchCount() > 0 ? Current().touches.front().position : Current().mouse;
}

engine::Vector3 Input::acceleration() { return Current().acceleration; }

bool Input::SetAcceleration(engine::Vector3 value) {
  if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) return false;
  Current().acceleration = value;
  return true;
}

}  // namespace input
