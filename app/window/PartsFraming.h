#pragma once
#include <optional>

#include "app/SceneDescription.h"
#include "app/window/InterfaceLayout.h"
#include "platform/engine/Math.h"

namespace app {

// The parts panel's cameras look at the part being chosen (a wheel, the roof, the spoiler)
// from close by; in the window the panel's chips, tiles and wheel colours would cover it. While
// the panel shows, the view keeps the game's direction but stands back and moves the picture
// so that the whole car stands in the window's free middle, above the tiles.
class PartsFraming {
 public:
  // The parts panel is the screen shown.
  static bool Shown();
  // The part of the window, in pixels from the top left, that the panel's chips, tiles, count
  // and wheel colours leave free; none when too little is left.
  static std::optional<engine::Rect> FreeBox(const InterfaceLayout& layout, int width, int height);
  // The view moved along the game's direction of looking and its picture shifted, so that the
  // shown car (the one nearest the camera) fits the free box.
  static void Frame(SceneDescription& scene, const engine::Rect& free, int width, int height);
};

}  // namespace app
