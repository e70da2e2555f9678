#pragma once
#include "app/SceneDescription.h"

namespace app {

// The customization hub shows the car turning slowly in the middle: while it is open the
// window's camera circles the car, by the game's clock (its fixed frames in a test), so the
// same frames always show the same turn. Elsewhere the view is left as the game sets it.
class Turntable {
 public:
  static constexpr float kDegreesPerSecond = 9;

  static void Turn(SceneDescription& scene);
};

}  // namespace app
