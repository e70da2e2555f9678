#pragma once
#include "platform/engine/Component.h"

namespace ui {

// Lays the object's shown children out one after another at their own sizes: in rows that
// wrap at the object's width, or one under another. Front ends without a layout ignore it.
class LayoutGroup : public engine::Component {
 public:
  bool vertical = false;
  bool wrap = true;  // rows wrap at the width; else one row however long
  float spacing = 12;
  bool fromTop = false;  // rows start at the top, not centred in the height (a list)
};

}  // namespace ui
