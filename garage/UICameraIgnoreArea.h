#pragma once
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

// A screen rectangle over which presses belong to the screen, not to the garage orbit: while
// the pointer is held inside it the orbit does not turn.
class UICameraIgnoreArea : public engine::Component {
 public:
  // The area in screen pixels (x, y the lower-left corner), set by the screen's design; none
  // makes the area clear the flag only.
  std::optional<engine::Rect> rectTransform;

  void Update() override;

  bool Contains(engine::Vector2 point) const;
};
