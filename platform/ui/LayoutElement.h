#pragma once
#include "platform/engine/Component.h"

namespace ui {

// The size a layout gives its object; screens animate the preferred height of sections.
class LayoutElement : public engine::Component {
 public:
  float minHeight = -1;
  float preferredHeight = -1;
  float flexibleHeight = -1;
};

}  // namespace ui
