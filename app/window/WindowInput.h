#pragma once
#include <initializer_list>
#include <map>
#include <set>
#include <string>

#include "app/TouchControls.h"
#include "app/window/DecalSliders.h"
#include "app/window/InterfaceDrawList.h"
#include "app/window/InterfaceLayout.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/WindowEvent.h"

namespace app {

// The window's mouse and keys as a player's touches and presses, through the calls the
// terminal's commands use; no game logic here.
//
// The mouse acts on the topmost widget a press reaches where it goes down (InterfaceLayout):
// a button, toggle or dropdown is pressed when the mouse comes up over it again; a pedal, held
// button, wheel, joystick or anything else with pointer events hears pointer down, drag and up
// at the mouse's point in the game's screen points; a slider or lever follows the mouse along
// its length; a colour picker takes the hue from its bar and the saturation and value from
// its square under the mouse; a scroll view scrolls with a drag or the wheel; an input field takes the typed
// text (Return or a click elsewhere ends the typing, Escape drops it). Elsewhere the mouse is
// the game's own mouse (the garage's orbit camera): its button, position and axes.
//
// Keys drive the shown driving screen: arrows or WASD (gas, brake, steering by the arrow
// buttons, the wheel or the joystick, or the tilt), Space the handbrake, C the camera, H the
// horn while held, L the lights, Escape or P pause.
//
// The front end builds one over the draw list it shows (which must outlive it), passes every
// window event to Handle before the frame runs and calls AfterFrame after it.
class WindowInput {
 public:
  WindowInput(InterfaceDrawList& drawList, int width, int height);

  void Handle(const render::WindowEvent& event);
  // After each frame: keyboard steering moves on along its drag, the mouse's movement axes
  // read 0 again until it moves.
  void AfterFrame();
  // Lets go of every held key, control and mouse button.
  void ReleaseAll();

 private:
  enum class Grip { None, Click, Pedal, SliderPedal, Slider, Lever, Drag, Scroll, Picker, Scene, Segment, Decal };

  void MouseDown(float x, float y);
  void MouseMove(float x, float y);
  void MouseUp(float x, float y, bool click = true);
  void Wheel(float turn);
  void Follow(float x, float y);
  void Pick(float x, float y);
  void Key(const std::string& key, bool down, bool repeat);
  void TypeKey(const std::string& key);
  void EndTyping(bool keep);
  void Steer();
  // Puts the device level again after the steering keys tilted it.
  void LevelTilt();
  void HoldFirst(const std::string& action, std::initializer_list<const char*> names, bool down);
  void Release(const std::string& action);
  void PressNamed(const char* name);
  void SetGameMouse(float x, float y);
  InterfaceLayout Layout() const { return drawList_.Layout(width_, height_); }

  InterfaceDrawList& drawList_;
  int width_, height_;
  TouchControls controls_;
  DecalSliders decal_;

  // What the mouse holds since it went down, and the box it went down on.
  Grip grip_ = Grip::None;
  engine::Ref<engine::GameObject> held_;
  InterfaceBox box_;
  engine::Vector2 gripPoint_{};
  engine::Vector2 gripScroll_{};
  bool pickingHue_ = false;  // a picker held on its hue bar, not its square
  int segment_ = -1;         // the level of the graphics control held
  engine::Vector2 mouse_{};

  engine::Ref<engine::GameObject> typing_;
  std::string typed_;

  std::map<std::string, std::string> heldControls_;  // a key's action and the control it holds
  std::set<std::string> steerKeys_;                  // "left", "right": held, not on arrow buttons
  std::string steering_;                             // the control the steering keys hold, "" when none
  bool tilting_ = false;
  engine::Vector2 mouseAxes_{};
};

}  // namespace app
