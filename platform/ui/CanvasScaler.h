#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ui {

// Scales a canvas from its reference resolution to the screen: a match factor of 0 fits
// the width, 1 the height, values between blend the two.
class CanvasScaler : public engine::Component {
 public:
  engine::Vector2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0;
};

}  // namespace ui
