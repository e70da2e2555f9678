#pragma once
#include <string>
#include <vector>

#include "frame/ColorPalette.h"
#include "platform/engine/Math.h"

// One colour of the interface palette and the slot it serves.
struct UIColorList {
  std::string Name;
  ColorPalette SetColorPalette = ColorPalette::DarkBlue;
  engine::Color color = engine::Color::White();
};

// The palette's colour list. Besides the palette pass, some screens read the entries at
// positions 1, 4, 9 and 12 directly, so the list is kept in ColorPalette order.
struct GUIController {
  std::vector<UIColorList> uIColorLists;
};
