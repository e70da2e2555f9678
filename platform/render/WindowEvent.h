#pragma once
// What a window reports: the mouse in window pixels from the top left, keys by name.
#include <string>

namespace render {

struct WindowEvent {
  enum class Kind { MouseDown, MouseUp, MouseMove, MouseWheel, KeyDown, KeyUp, TextInput, Resized, Close };
  Kind kind = Kind::MouseMove;
  float x = 0, y = 0;  // the mouse, or the wheel's turn, or the new size
  int button = 1;      // 1 left, 2 middle, 3 right
  std::string key;     // the key's name ("Left", "W", "Space", "Escape") or the typed text
  bool repeat = false;
};

}  // namespace render
