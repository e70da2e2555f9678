#pragma once
// The room a driving disc keeps under it for its word at the labels' size: a small gap, the
// word's line on its backing, and the theme's spacing before the next control below.
#include "app/window/Theme.h"

namespace app {

struct DiscWordRoom {
  float pixels = 0;  // the word's size, in window pixels
  float above = 0;   // from the disc to the word's line
  float line = 0;
  float below = 0;   // from the word's line to the next control

  explicit DiscWordRoom(float canvasScale)
      : pixels(theme::Sizes().label * canvasScale),
        above(theme::Sizes().backingPad * 0.4f * canvasScale),
        line(pixels * 1.4f),
        below(theme::Sizes().backingPad * 1.5f * canvasScale) {}
  float Total() const { return above + line + below; }
};

}  // namespace app
