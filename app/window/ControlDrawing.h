#pragma once
// Widgets the window draws as what they are, beyond a picture and a caption: each appends its
// quads and texts to the frame's interface items, over the widget's box.
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace ui {
class HSVPicker;
class Slider;
}  // namespace ui

namespace app {

// The saturation-value square, the hue bar with their handles, and the swatch with its code.
void DrawPicker(const InterfaceBox& b, const ui::HSVPicker& picker, std::vector<render::Item2D>& items);

// A slider whose value a player reads as a figure (the tuning's angles and heights, the
// paint's reflection): the value with its unit over the right end, the range under its ends.
void DrawSliderReadout(const InterfaceBox& b, const ui::Slider& slider, std::vector<render::Item2D>& items);

}  // namespace app
