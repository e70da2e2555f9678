/*
 * Turns the window's mouse and key events into touches on the interface's widgets and into the
 * engine's own input state. A press decides a grip_ and remembers the widget and its box; moves
 * and the release then act by that grip, wherever the mouse has gone. Keys go to the text being
 * typed if there is any, otherwise they hold or press driving controls by name. Handle must run
 * before the frame and AfterFrame after it, since the movement axes are meant to last one frame.
 * ReleaseAll undoes whatever is still held.
 */
#include "app/window/WindowInput.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/window/MatchCardClose.h"
#include "app/window/PhotoBar.h"
#include "app/window/SettingsControls.h"
#include "platform/device/Device.h"
#include "platform/engine/Utf8Text.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/HSVPicker.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/ScreenReader.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicle/MyRCC_UIController.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Vector2;

// The game's mouse axes: a tenth of the movement in pixels.
constexpr float kMouseAxisPerPixel = 0.1f;
// A turn of the wheel scrolls a tenth of a scroll view.
constexpr float kScrollPerTurn = 0.1f;
// How far the steering keys tilt the device in the tilt scheme.
constexpr float kKeyTilt = 0.5f;

// Returns the first active and enabled component of the type, derived types included. Disabled
// ones are passed over, so an object with nothing usable counts as not having the component at
// all.
template <class T>
T* Enabled(const GameObject& o) {
  for (const auto& c : o.Components()) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->isActiveAndEnabled()) return t;
  }
  return nullptr;
}

void Send(GameObject& o, ui::EventTriggerType type, Vector2 point) {
  ui::PointerEventData data{point};
  ui::SendPointerEvent(o, type, data);
}

// 0..1 along the box's length: a vertical slider from the bottom, a vertical lever from the top.
float Along(const InterfaceBox& b, float x, float y, bool topDown) {
  const engine::Rect& r = b.rect;
  float t = 0;
  // Window y grows downwards, so t counts from the top until it is flipped. In a box at y 100 and
  // 200 high, the mouse at y 150 gives 0.25 from the top and 0.75 from the bottom. A box without
  // length avoids the division, and a mouse beyond the ends is clamped.
  if (IsVertical(r)) {
    t = r.height > 0 ? (y - r.y) / r.height : 0;
    if (!topDown) t = 1 - t;
  } else {
    t = r.width > 0 ? (x - r.x) / r.width : 0;
  }
  return engine::Mathf::Clamp01(t);
}

float SliderValue(const ui::Slider& s, const InterfaceBox& b, float x, float y) {
  // The share of the length is mapped to the slider's own range: 0.75 on a range of -1 to 1 gives
  // 0.5.
  return engine::Mathf::Lerp(s.minValue(), s.maxValue(), Along(b, x, y, SliderRunsDown(*b.object)));
}

// The handle's centre under the mouse.
float LeverValue(const ui::Scrollbar& s, const InterfaceBox& b, float x, float y) {
  const float size = std::clamp(s.size(), 0.05f, 1.0f);
  // A handle of size 0.2 has 0.8 of the length to travel, so the mouse at 0.5 gives (0.5 - 0.1) /
  // 0.8 = 0.5, and at 0.1 or less gives 0. A handle that fills the bar has no travel, and the
  // division would be by zero.
  if (size >= 1) return 0;
  return engine::Mathf::Clamp01((Along(b, x, y, true) - size / 2) / (1 - size));
}

// Searches depth first and returns the first match. An inactive object ends the search of its
// branch, as nothing below it can be shown.
GameObject* FindShown(engine::Transform& t, const std::string& name) {
  GameObject& o = t.gameObject();
  if (!o.activeInHierarchy()) return nullptr;
  if (o.name == name) return &o;
  for (engine::Transform* child : t.Children()) {
    if (GameObject* found = FindShown(*child, name)) return found;
  }
  return nullptr;
}

bool Shows(const std::vector<GameObject*>& roots, const std::string& name) {
  for (GameObject* root : roots) {
    if (FindShown(root->transform(), name)) return true;
  }
  return false;
}

}  // namespace

WindowInput::WindowInput(InterfaceDrawList& drawList, int width, int height)
    : drawList_(drawList), width_(width), height_(height) {}

void WindowInput::Handle(const render::WindowEvent& e) {
  using Kind = render::WindowEvent::Kind;
  switch (e.kind) {
    case Kind::MouseDown:
      if (e.button == 1) MouseDown(e.x, e.y);
      break;
    case Kind::MouseUp:
      if (e.button == 1) MouseUp(e.x, e.y);
      break;
    case Kind::MouseMove: MouseMove(e.x, e.y); break;
    case Kind::MouseWheel: Wheel(e.y); break;
    case Kind::KeyDown: Key(e.key, true, e.repeat); break;
    case Kind::KeyUp: Key(e.key, false, e.repeat); break;
    case Kind::TextInput:
      // Text that arrives while no field is being edited is dropped. The typed text is kept here
      // and only drawn over the field; the field itself gets it in EndTyping.
      if (GameObject* o = typing_.get()) {
        typed_ += e.key;
        if (const auto* field = o->GetComponent<ui::InputField>()) {
          typed_ = ui::InputField::Truncate(typed_, field->characterLimit);
        }
        drawList_.SetEditing(o, typed_);
      }
      break;
    case Kind::Resized:
      width_ = static_cast<int>(e.x);
      height_ = static_cast<int>(e.y);
      break;
    case Kind::Close: break;  // the front end's
  }
}

void WindowInput::MouseDown(float x, float y) {
  mouse_ = {x, y};
  if (grip_ != Grip::None) MouseUp(x, y);  // a second button's press ended the first
  // The decal sliders are asked before the layout, so a press they take never reaches a widget
  // beneath them. This grip has no held_ object.
  if (decal_.Press(x, y, width_, height_)) {
    grip_ = Grip::Decal;
    return;
  }
  const InterfaceLayout layout = Layout();
  if (PressMatchCardClose(layout, x, y)) return;
  if (const auto segments = GraphicsSegmentsOf(layout); segments && segments->LevelAt(x, y) >= 0) {
    // A level of the graphics control, chosen when the press ends over it.
    grip_ = Grip::Segment;
    segment_ = segments->LevelAt(x, y);
    return;
  }
  const InterfaceBox* b = layout.WidgetAt(x, y);
  // The edit ends before the new press is acted on, so the field already has its text when another
  // widget reacts.
  if (typing_ && !(b && b->object == typing_.get())) EndTyping(true);
  // A press on no widget belongs to the game. The position is set before the button, so the game
  // sees the press where it happened.
  if (!b) {
    grip_ = Grip::Scene;
    SetGameMouse(x, y);
    input::Input::SetMouseButton(0, true);
    return;
  }
  GameObject& o = *b->object;
  // Copied because b points into the local layout. Later moves are measured against the box as it
  // was at the press, even if the widget itself moves.
  box_ = *b;
  held_ = &o;
  gripPoint_ = {x, y};
  const Vector2 point = InterfaceLayout::GamePoint(box_, x, y);
  if (auto* field = Enabled<ui::InputField>(o)) {
    grip_ = Grip::None;
    held_.reset();
    // A press on the field already being edited leaves the typed text alone; starting again would
    // put back the field's old text.
    if (!field->IsInteractable() || typing_.get() == &o) return;
    typing_ = &o;
    typed_ = field->text();
    drawList_.SetEditing(&o, typed_);
    return;
  }
  // The same kinds of finger as the terminal's driving commands.
  auto* slider = Enabled<ui::Slider>(o);
  const bool heldButton = Enabled<ui::Button>(o) && Enabled<ui::EventTrigger>(o);
  const bool pedal = Enabled<vehicle::MyRCC_UIController>(o) || heldButton;
  // An object may carry several of these components, so the order of the tests decides. Pedals
  // come first, and widgets that hear pointer events come before plain sliders and buttons, which
  // would otherwise be moved or clicked without those events. Scroll views come last.
  if (pedal) {
    grip_ = slider ? Grip::SliderPedal : Grip::Pedal;
    Send(o, ui::EventTriggerType::PointerDown, point);
    if (slider) slider->Drag(SliderValue(*slider, box_, x, y));
  } else if (Enabled<ui::HSVPicker>(o)) {
    grip_ = Grip::Picker;
    const PickerParts parts = PickerPartsOf(box_.rect);
    // The border is the middle of the gap between square and bar: a square ending at 200 and a bar
    // starting at 220 divide at 210. It is decided once, so a drag that strays across keeps
    // changing what it began with.
    pickingHue_ = x >= (parts.square.x + parts.square.width + parts.hue.x) / 2;
    Pick(x, y);
  } else if (auto* lever = Enabled<ui::Scrollbar>(o)) {
    grip_ = Grip::Lever;
    Send(o, ui::EventTriggerType::PointerDown, point);
    if (lever->IsInteractable()) lever->SetValue(LeverValue(*lever, box_, x, y));
  } else if (HearsPointerEvents(o)) {
    grip_ = Grip::Drag;
    Send(o, ui::EventTriggerType::PointerDown, point);
  } else if (slider) {
    grip_ = Grip::Slider;
    slider->Drag(SliderValue(*slider, box_, x, y));
  } else if (Enabled<ui::Button>(o) || Enabled<ui::Toggle>(o) || Enabled<ui::Dropdown>(o)) {
    grip_ = Grip::Click;
  } else if (auto* scroll = Enabled<ui::ScrollRect>(o)) {
    grip_ = Grip::Scroll;
    // The drag is worked out from this starting position each time, not added up move by move.
    gripScroll_ = scroll->normalizedPosition();
  } else {
    grip_ = Grip::None;
  }
  if (grip_ == Grip::Click || heldButton) drawList_.SetPressed(&o);
}

void WindowInput::MouseMove(float x, float y) {
  const Vector2 before = mouse_;
  mouse_ = {x, y};
  if (grip_ == Grip::Scene) {
    // Several moves can arrive before one frame, so they add up until AfterFrame clears them: 10
    // and then 20 pixels to the right make an axis of 3. The vertical sign is turned because
    // window y grows downwards.
    mouseAxes_.x += (x - before.x) * kMouseAxisPerPixel;
    mouseAxes_.y -= (y - before.y) * kMouseAxisPerPixel;
    input::Input::SetAxis("Mouse X", mouseAxes_.x);
    input::Input::SetAxis("Mouse Y", mouseAxes_.y);
    SetGameMouse(x, y);
    return;
  }
  Follow(x, y);
}

void WindowInput::Follow(float x, float y) {
  if (grip_ == Grip::Decal) {
    // The sliders can end the drag themselves by returning false; the grip is dropped with it.
    if (!decal_.Follow(x, width_, height_)) grip_ = Grip::None;
    return;
  }
  GameObject* o = held_.get();
  if (!o) return;
  const Vector2 point = InterfaceLayout::GamePoint(box_, x, y);
  switch (grip_) {
    case Grip::Drag: Send(*o, ui::EventTriggerType::Drag, point); break;
    case Grip::SliderPedal:
    case Grip::Slider:
      if (auto* slider = Enabled<ui::Slider>(*o)) slider->Drag(SliderValue(*slider, box_, x, y));
      break;
    case Grip::Lever:
      if (auto* lever = Enabled<ui::Scrollbar>(*o); lever && lever->IsInteractable()) {
        lever->SetValue(LeverValue(*lever, box_, x, y));
      }
      break;
    case Grip::Picker: Pick(x, y); break;
    case Grip::Decal: break;
    case Grip::Scroll:
      if (auto* scroll = Enabled<ui::ScrollRect>(*o)) {
        const engine::Rect& r = box_.rect;
        // The content follows the mouse: up shows what lies below.
        const float dx = r.width > 0 ? (x - gripPoint_.x) / r.width : 0;
        const float dy = r.height > 0 ? (y - gripPoint_.y) / r.height : 0;
        // A drag over the whole box covers the whole 0 to 1 range. Dragging 100 pixels down in a
        // box 400 high adds 0.25, so a vertical position of 0.5 becomes 0.75.
        scroll->Drag({engine::Mathf::Clamp01(gripScroll_.x - dx), engine::Mathf::Clamp01(gripScroll_.y + dy)});
      }
      break;
    case Grip::Click: {
      // Drawn pressed only while the mouse is over it.
      const InterfaceLayout layout = Layout();
      const InterfaceBox* b = layout.WidgetAt(x, y);
      drawList_.SetPressed(b && b->object == o ? o : nullptr);
      break;
    }
    case Grip::Pedal:
    case Grip::Scene:
    case Grip::Segment:
    case Grip::None: break;
  }
}

void WindowInput::Pick(float x, float y) {
  GameObject* o = held_.get();
  auto* picker = o ? Enabled<ui::HSVPicker>(*o) : nullptr;
  // Looked up on each call, because the picker may have been disabled while the mouse held it.
  if (!picker) return;
  const PickerParts parts = PickerPartsOf(box_.rect);
  auto along = [](float at, float from, float length) { return length > 0 ? engine::Mathf::Clamp01((at - from) / length) : 0; };
  if (pickingHue_) {
    // Hue runs from 0 at the bar's top to 1 at its bottom, with the other two values kept. In the
    // square the value runs the other way, 1 at the top, while saturation grows to the right.
    picker->AssignHSV(along(y, parts.hue.y, parts.hue.height), picker->S(), picker->V());
  } else {
    picker->AssignHSV(picker->H(), along(x, parts.square.x, parts.square.width),
                      1 - along(y, parts.square.y, parts.square.height));
  }
}

void WindowInput::MouseUp(float x, float y, bool click) {
  mouse_ = {x, y};
  // The grip is taken and cleared before anything is sent, so no early return below can leave one
  // behind.
  const Grip grip = grip_;
  grip_ = Grip::None;
  drawList_.SetPressed(nullptr);
  decal_.Release();
  if (grip == Grip::Segment) {
    // As many steps of its buttons as lie between the level shown and the one chosen.
    const auto segments = GraphicsSegmentsOf(Layout());
    if (!click || !segments || segments->LevelAt(x, y) != segment_) return;
    // The shown level is read once and the loop counts from it: from level 0 to segment 2 it
    // presses up twice, from 2 to 1 it presses down once. It stops at the first button that is
    // missing or refuses the press.
    for (int step = segments->level; step != segment_; step += segment_ > step ? 1 : -1) {
      auto* button = Enabled<ui::Button>(segment_ > step ? *segments->up : *segments->down);
      if (!button || !button->Press()) return;
    }
    return;
  }
  if (grip == Grip::Scene) {
    SetGameMouse(x, y);
    // Done even when click is false, or the game would go on seeing its button held.
    input::Input::SetMouseButton(0, false);
    return;
  }
  GameObject* o = held_.get();
  held_.reset();
  if (!o) return;
  const Vector2 point = InterfaceLayout::GamePoint(box_, x, y);
  if (grip == Grip::Drag) Send(*o, ui::EventTriggerType::EndDrag, point);
  if (grip == Grip::Drag || grip == Grip::Pedal || grip == Grip::SliderPedal || grip == Grip::Lever) {
    Send(*o, ui::EventTriggerType::PointerUp, point);
  }
  // Pointer up has been sent by now even without a click, so a control is let go in either case.
  // Only plain clicks and pedals that are also buttons go on to a press.
  if (!click || !(grip == Grip::Click || (grip == Grip::Pedal && Enabled<ui::Button>(*o)))) return;
  // A click counts where the press ends over the widget it began on.
  const InterfaceLayout layout = Layout();
  const InterfaceBox* b = layout.WidgetAt(x, y);
  if (!b || b->object != o) return;
  if (auto* button = Enabled<ui::Button>(*o)) {
    button->Press();
  } else if (auto* toggle = Enabled<ui::Toggle>(*o)) {
    toggle->Press();
  } else if (auto* dropdown = Enabled<ui::Dropdown>(*o); dropdown && !dropdown->options.empty()) {
    // Each click moves to the next option and wraps round: with three options, value 2 goes to 0.
    // The test for an empty list also keeps the remainder from dividing by zero.
    dropdown->Choose((dropdown->value() + 1) % static_cast<int>(dropdown->options.size()));
  }
}

void WindowInput::Wheel(float turn) {
  const InterfaceLayout layout = Layout();
  const InterfaceBox* b = layout.WidgetAt(mouse_.x, mouse_.y);
  ui::ScrollRect* scroll = nullptr;
  // Climbs from the widget under the mouse to the nearest enabled scroll view, so the wheel over a
  // button in a list scrolls the list. A widget outside any scroll view swallows the turn; the
  // game gets it only where there is no widget.
  for (engine::Transform* t = b ? &b->object->transform() : nullptr; t && !scroll; t = t->parent()) {
    scroll = Enabled<ui::ScrollRect>(t->gameObject());
  }
  if (scroll) {
    const Vector2 p = scroll->normalizedPosition();
    scroll->Drag({p.x, engine::Mathf::Clamp01(p.y + turn * kScrollPerTurn)});
  } else if (!b) {
    input::Input::SetAxis("Mouse ScrollWheel", turn * kMouseAxisPerPixel);
  }
}

void WindowInput::SetGameMouse(float x, float y) {
  // The game's screen: pixels of the device's screen from the bottom left.
  const float w = width_ > 0 ? static_cast<float>(width_) : 1, h = height_ > 0 ? static_cast<float>(height_) : 1;
  input::Input::SetMousePosition({x * static_cast<float>(device::Device::ScreenWidth()) / w,
                                  (h - y) * static_cast<float>(device::Device::ScreenHeight()) / h});
}

void WindowInput::Key(const std::string& key, bool down, bool repeat) {
  // While a field is edited no key drives the game; the letters themselves come as TextInput
  // events.
  if (typing_) {
    if (down) TypeKey(key);
    return;
  }
  // The system's key repeat is ignored, or holding Escape would press the pause button again and
  // again.
  if (down && repeat) return;
  struct Held {
    const char* key;
    const char* action;
  };
  static constexpr Held kHeld[] = {{"Up", "gas"},    {"W", "gas"},         {"Down", "brake"},
                                   {"S", "brake"},   {"Left", "left"},     {"A", "left"},
                                   {"Right", "right"}, {"D", "right"},     {"Space", "handbrake"},
                                   {"H", "horn"}};
  for (const Held& h : kHeld) {
    if (key != h.key) continue;
    const std::string action = h.action;
    if (action == "gas") HoldFirst(action, {"GasGradualButton", "GasNormalButton"}, down);
    if (action == "brake") HoldFirst(action, {"BrakeButton", "BrakeTiltButton"}, down);
    if (action == "handbrake") HoldFirst(action, {"handbrakeButton"}, down);
    if (action == "horn") HoldFirst(action, {"HornButton"}, down);
    if (action == "left" || action == "right") {
      // The arrow buttons when shown, else the wheel, the joystick or the tilt.
      HoldFirst(action, {action == "left" ? "LeftButton" : "RightButton"}, down);
      // This must follow HoldFirst: if an arrow button took the key, the action is in
      // heldControls_ and stays out of steerKeys_, so Steer does not steer a second control as
      // well.
      if (down && !heldControls_.count(action)) steerKeys_.insert(action);
      if (!down) steerKeys_.erase(action);
      Steer();
    }
    return;
  }
  if (!down) return;
  struct Pressed {
    const char* key;
    const char* button;
  };
  static constexpr Pressed kPressed[] = {
      {"C", "CameraButton"}, {"L", "LightButton"}, {"Escape", "PauseButton"}, {"P", "PauseButton"}};
  for (const Pressed& p : kPressed) {
    if (key == p.key) PressNamed(p.button);
  }
}

// Tries the names in order and holds the first control that accepts; Hold returns an empty text on
// success. The name is remembered under the action, so the key's release lets go of that same
// control even if another one is shown by then. When none accepts, nothing is recorded.
void WindowInput::HoldFirst(const std::string& action, std::initializer_list<const char*> names, bool down) {
  if (!down) return Release(action);
  if (heldControls_.count(action)) return;
  const auto roots = drawList_.ReachableRoots();
  for (const char* name : names) {
    if (controls_.Hold(roots, name).empty()) {
      heldControls_[action] = name;
      return;
    }
  }
}

void WindowInput::Release(const std::string& action) {
  const auto it = heldControls_.find(action);
  if (it == heldControls_.end()) return;
  controls_.Release(it->second);
  heldControls_.erase(it);
}

void WindowInput::LevelTilt() {
  // Only a tilt made by the steering keys is undone, and only its x; other values of the
  // acceleration stay as they are.
  if (!tilting_) return;
  engine::Vector3 a = input::Input::acceleration();
  a.x = 0;
  input::Input::SetAcceleration(a);
  tilting_ = false;
}

void WindowInput::Steer() {
  // Left and right together cancel to 0, which holds nothing.
  const float steer = (steerKeys_.count("right") ? 1.0f : 0.0f) - (steerKeys_.count("left") ? 1.0f : 0.0f);
  // The previous control and tilt are let go before a new one is chosen, so a change of direction
  // or of driving scheme never leaves two steering at once.
  if (!steering_.empty()) {
    controls_.Release(steering_);
    steering_.clear();
  }
  LevelTilt();
  if (steer == 0) return;
  const auto roots = drawList_.ReachableRoots();
  for (const char* name : {"SteeringWheel", "Joystick"}) {
    if (controls_.Set(roots, name, steer).empty()) {
      steering_ = name;
      return;
    }
  }
  // The tilt scheme brakes with its own button and steers by the device's tilt.
  if (Shows(roots, "BrakeTiltButton")) {
    engine::Vector3 a = input::Input::acceleration();
    a.x = steer * kKeyTilt;
    input::Input::SetAcceleration(a);
    tilting_ = true;
  }
}

void WindowInput::PressNamed(const char* name) {
  if (ui::Button* b = ui::FindButton(drawList_.ReachableRoots(), name)) b->Press();
}

void WindowInput::TypeKey(const std::string& key) {
  if (key == "Return" || key == "Keypad Enter") return EndTyping(true);
  if (key == "Escape") return EndTyping(false);
  if (key == "Backspace") {
    // Removes a whole character, which in UTF-8 may be several bytes; cutting one byte could leave
    // broken text.
    engine::PopUtf8Character(typed_);
    drawList_.SetEditing(typing_.get(), typed_);
  }
}

// Ends the edit and hands the text to the field only when keep is true. Otherwise the field still
// has its old text, since typing never wrote to it. Calling this with no edit running does no
// harm, which ReleaseAll relies on.
void WindowInput::EndTyping(bool keep) {
  GameObject* o = typing_.get();
  typing_.reset();
  drawList_.SetEditing(nullptr, {});
  if (!o || !keep) {
    typed_.clear();
    return;
  }
  // The same call as the terminal's typing: the text replaced, then the end of the edit.
  if (auto* field = o->GetComponent<ui::InputField>()) field->TypeText(typed_);
  typed_.clear();
}

void WindowInput::AfterFrame() {
  controls_.AfterFrame();
  // An axis keeps its value until it is set again, so without this a mouse that stopped would go
  // on turning the camera.
  if (mouseAxes_.x != 0 || mouseAxes_.y != 0) {
    mouseAxes_ = {};
    input::Input::SetAxis("Mouse X", 0);
    input::Input::SetAxis("Mouse Y", 0);
  }
  if (input::Input::GetAxis("Mouse ScrollWheel") != 0) input::Input::SetAxis("Mouse ScrollWheel", 0);
}

void WindowInput::ReleaseAll() {
  if (grip_ != Grip::None) MouseUp(mouse_.x, mouse_.y, false);  // lifted where it is, without a click
  EndTyping(false);
  // The controls are released before the records of them are cleared. Steer's control is held
  // through controls_ too, so only the tilt, which is set on the device, needs its own step.
  controls_.ReleaseAll();
  heldControls_.clear();
  steerKeys_.clear();
  steering_.clear();
  LevelTilt();
}

}  // namespace app
