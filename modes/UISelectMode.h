#pragma once
#include "platform/engine/Component.h"

// The mode screen. So far only the refresh the rewarded mode openings call; the screen comes
// with the mode selection.
class UISelectMode : public engine::Component {
 public:
  // Repaints the open and locked states of the modes.
  void UIUpdate() {}
};
