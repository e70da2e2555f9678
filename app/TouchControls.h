#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace app {

// The driving commands as a finger on the named widgets: a pedal pressed (a slider pedal
// moved to its travel), a lever moved, a wheel or joystick dragged from its centre. A
// finger stays until it is released. Every answer is "" when done, else the line to show.
class TouchControls {
 public:
  using Roots = std::vector<engine::GameObject*>;

  // hold: a pedal at full travel.
  std::string Hold(const Roots& roots, const std::string& name);
  // set: a wheel or joystick -1..1, a lever 0..1, a slider pedal over its range.
  std::string Set(const Roots& roots, const std::string& name, double value);
  std::string Release(const std::string& name);
  void ReleaseAll();

  // After each frame: a dragging finger moves on to its next point.
  void AfterFrame();

  // The controls of a driving screen that are neither buttons nor sliders, shown now, in
  // hierarchy order, each with what the commands do with it: "<BrakeButton> [held]". None for
  // a tree without a pedal, wheel or joystick.
  static std::vector<std::string> Listed(engine::GameObject& root);
  // A shown pedal that is only held: pressing it does nothing.
  static bool IsHeldPedal(const Roots& roots, const std::string& name);

 private:
  enum class Kind { Pedal, SliderPedal, Lever, Drag };
  struct Finger {
    engine::Ref<engine::GameObject> object;
    Kind kind = Kind::Drag;
    engine::Vector2 point{};
    std::deque<engine::Vector2> path;
  };
  std::string Press(const Roots& roots, const std::string& name, double value, bool fullTravel);
  void Lift(Finger& finger);

  std::map<std::string, Finger> fingers_;
};

}  // namespace app
